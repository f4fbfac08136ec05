#pragma once
#include <cstddef>
#include <string>

// A private folder (mode 0700, a fresh name) for files that must pass
// through the disk, removed with everything in it when the object goes.
class CScratchFolder {
public:
    // Made under base, or the system's temporary folder when base is empty
    // or cannot be written; prefix starts the folder's name.
    explicit CScratchFolder(const std::string& prefix, const std::string& base = std::string());
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // False when no folder could be made; Path() is then empty.
    bool IsMade() const { return !path.empty(); }
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Replaces the file name in the folder with the bytes; its path, or
    // empty when it could not be written whole.
    std::string Write(const std::string& name, const void* bytes, size_t size) const;

private:
    std::string path;
};
