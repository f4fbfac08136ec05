#pragma once
#include <functional>
#include <string>

#include "MountTree.h"

class CVellumObject;

// An open archive or data folder as a read-only FUSE file system: its named
// entries as files in folders (CMountTree), read by offset as the reader
// asks, never extracted whole first. Runs in the calling thread until the
// file system is unmounted (fusermount3 -u) or the process is interrupted.
class CMountFilesystem {
public:
    // report gets one line for each entry that cannot be shown or read.
    CMountFilesystem(CVellumObject& archive, std::function<void(const std::string&)> report);

    // Lists the archive's entries into the tree; the number of them shown.
    size_t Build();
    const CMountTree& Tree() const { return tree; }

    // Mounts at mountpoint and serves until unmounted: 0, or -1 with the
    // reason in error when it cannot be mounted.
    int Run(const std::string& mountpoint, std::string& error);

    // The file system's operations, called by the FUSE library.
    struct Operations;

private:
    CVellumObject& archive;
    std::function<void(const std::string&)> report;
    CMountTree tree;
    long long mountTime = 0;
};
