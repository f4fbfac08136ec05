#include "PathGuard.h"

namespace PathGuard {

std::string PlainName(const std::string& name)
{
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool IsSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

bool EntryToRelativePath(const std::string& entry, std::string& relative)
{
    relative.clear();
    if (entry.empty())
        return false;
    // "C:..." is a drive-relative path on the system the archives come from.
    if (entry.size() >= 2 && entry[1] == ':')
        return false;
    size_t start = 0;
    for (;;) {
        const size_t cut = entry.find('\\', start);
        const std::string component = entry.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (!IsSafeFileName(component))
            return false;
        for (unsigned char c : component)
            if (c < 0x20 || c == 0x7F)
                return false;
        if (!relative.empty())
            relative += '/';
        relative += component;
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    return true;
}

} // namespace PathGuard
