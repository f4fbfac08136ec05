#pragma once
#include <string>

// The model library's archive and model names carry one byte per wide code
// unit: a UTF-8 (or any byte) name goes in widened and comes back narrowed
// unchanged. Inline, so that callers need nothing exported for it.
namespace Figurant {

// One code unit per byte; Narrow(Widen(s)) == s for every s.
inline std::wstring Widen(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (const char byte : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return wide;
}

// Keeps the low 8 bits of each code unit.
inline std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t unit : text)
        narrow.push_back(static_cast<char>(static_cast<unsigned char>(static_cast<unsigned long>(unit) & 0xFF)));
    return narrow;
}

} // namespace Figurant
