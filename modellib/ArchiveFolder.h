#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The archives found under a data folder by one scan, with what tells
// whether a new scan would find the same: the modification time of every
// folder the scan listed (adding, removing or renaming an entry changes
// its folder's time). A scan is depth first in the order the folders list
// their entries; regular files whose name holds ".MPQ" are archives;
// symbolic links to folders are not followed, so a link loop cannot make it
// endless.
class CArchiveFolder {
public:
    // False when dir itself cannot be listed.
    bool Scan(const std::string& dir);
    // True while every folder listed has the modification time it had. A
    // folder changed within a moment of the scan may change again without
    // its time showing it: such a scan is never taken as current.
    bool IsCurrent() const;

    const std::string& Dir() const { return dir; }
    const std::vector<std::string>& Archives() const { return archives; }

private:
    struct Folder_t {
        std::string path;
        int64_t seconds = 0;
        long nanoseconds = 0;
    };

    void List(const std::string& path, bool root, bool& listed);

    std::string dir;
    std::vector<std::string> archives;
    std::vector<Folder_t> folders;
    bool recent = false;
};
