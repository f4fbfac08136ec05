#include "ScratchFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

CScratchFolder::CScratchFolder(const std::string& prefix, const std::string& base)
{
    std::error_code ec;
    std::string parent = base;
    if (parent.empty() || !std::filesystem::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
        parent = std::filesystem::temp_directory_path(ec).string();
        if (ec || parent.empty())
            parent = "/tmp";
    }
    std::string pattern = parent + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(&pattern[0]) != nullptr)
        path = pattern;
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove_all(path, ec);
}

std::string CScratchFolder::Write(const std::string& name, const void* bytes, size_t size) const
{
    if (path.empty())
        return std::string();
    const std::string full = *this / name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    return out ? full : std::string();
}
