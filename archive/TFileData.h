#pragma once
#include <cstdint>
#include <string>

namespace MPQData {

// One archive entry as a scan reports it; the tree keeps a copy per entry item.
struct TFileData {
    std::string name;            // full name inside the archive, backslash separated
    uint32_t offset = 0;         // position of the entry in the archive (low 32 bits)
    uint32_t locale = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t blockIndex = 0;
    uint32_t compressedSize = 0;
    uint32_t archive = 0;        // in a data folder: the winning archive's place in load order
};

} // namespace MPQData
