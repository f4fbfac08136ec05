#include "LocalFolder.h"

#include <filesystem>

namespace LocalFolder {

bool Make(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

} // namespace LocalFolder
