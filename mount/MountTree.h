#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The folders and files a mounted archive shows: entry names with "\" as
// "/", folders whose names differ only in case made one (the first name
// seen is shown), and the look-up of a path without regard to case, as the
// archives themselves look names up.
class CMountTree {
public:
    struct Node_t {
        std::string name;                // shown name of this file or folder
        std::string entry;               // a file's archive entry name ("\" separated)
        uint64_t size = 0;
        bool folder = false;
        std::vector<uint32_t> children;  // a folder's nodes, in the order added
    };

    CMountTree();

    // Adds an entry; false (nothing added) when its name has no file name,
    // a "." or ".." part, or names a folder already (the reason in why).
    bool Add(const std::string& entry, uint64_t size, std::string& why);

    static constexpr uint32_t Root = 0;
    // The node at a "/" path ("/" is the root), or nullptr.
    const Node_t* Find(const std::string& path) const;
    const Node_t& Node(uint32_t index) const { return nodes[index]; }
    size_t FileCount() const { return files; }

private:
    static std::string Folded(const std::string& text);

    std::vector<Node_t> nodes;
    std::unordered_map<std::string, uint32_t> byPath;   // folded path without the leading "/"
    size_t files = 0;
};
