#include "ModelNames.h"

namespace ModelNames {

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t unit : text)
        narrow.push_back(static_cast<char>(static_cast<unsigned char>(static_cast<unsigned long>(unit) & 0xFF)));
    return narrow;
}

std::wstring Widen(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (char byte : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return wide;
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
    const size_t separator = storedName.find_last_of("\\/");
    const std::string plain = separator == std::string::npos ? storedName : storedName.substr(separator + 1);
    if (plain.empty() || plain == "." || plain == "..")
        return std::string();
    return plain + ".PNG";
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace ModelNames
