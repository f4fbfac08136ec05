#include "ModelNames.h"

#include "ModelStrings.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace ModelNames {

namespace {

// The stored name's part after its last separator; empty when it cannot
// name a file of its own.
std::string PlainName(const std::string& storedName)
{
    const size_t separator = storedName.find_last_of("\\/");
    const std::string plain = separator == std::string::npos ? storedName : storedName.substr(separator + 1);
    if (plain.empty() || plain == "." || plain == "..")
        return std::string();
    // A quote would end the .x file's string early (a backslash cannot be
    // left in a plain name).
    if (plain.find('"') != std::string::npos)
        return std::string();
    return plain;
}

} // namespace

std::string Narrow(const std::wstring& text)
{
    return Figurant::Narrow(text);
}

std::wstring Widen(const std::string& text)
{
    return Figurant::Widen(text);
}

bool SkinName(const std::wstring& model, std::wstring& skin)
{
    const size_t dot = model.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    skin = model.substr(0, dot) + L"00.skin";
    return true;
}

std::string TextureFileName(const std::string& storedName)
{
    const std::string plain = PlainName(storedName);
    return plain.empty() ? plain : plain + ".PNG";
}

std::string TexturePngName(const std::string& storedName)
{
    const std::string plain = PlainName(storedName);
    if (plain.empty())
        return plain;
    const size_t dot = plain.rfind('.');
    return (dot == std::string::npos || dot == 0 ? plain : plain.substr(0, dot)) + ".png";
}

std::string ValidUTF8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Length of the sequence the lead byte starts, and the smallest
        // second byte allowed (no overlong forms, no surrogates, nothing
        // past U+10FFFF).
        size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool valid = lead < 0x80 || (length > 1 && i + length <= text.size());
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out.push_back(static_cast<char>(0xC0 | lead >> 6));
            out.push_back(static_cast<char>(0x80 | (lead & 0x3F)));
            ++i;
        }
    }
    return out;
}

// Through the C library's converter rather than the locale: the command-line
// program runs in the "C" locale, where every character above 127 would fail.
bool PlatformPath(const std::wstring& path, std::string& encoded)
{
    encoded.clear();
    if (path.empty())
        return true;
    iconv_t converter = iconv_open("UTF-8", "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> out(path.size() * 4 + 4);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(path.data()));
    size_t inLeft = path.size() * sizeof(wchar_t);
    char* to = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    encoded.assign(out.data(), to);
    return true;
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace ModelNames
