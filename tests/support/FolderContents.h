#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "TempDir.h"

// Every file below a folder with its bytes, by path relative to it, and each
// folder left empty (its path and "/"): what two runs that should write the
// same are compared by.
inline std::map<std::string, std::string> FolderContents(const std::string& dir)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string relative = std::filesystem::relative(entry.path(), dir).string();
        if (entry.is_regular_file())
            found[relative] = ReadFileBytes(entry.path().string());
        else if (entry.is_directory() && std::filesystem::is_empty(entry.path()))
            found[relative + "/"] = "";
    }
    return found;
}
