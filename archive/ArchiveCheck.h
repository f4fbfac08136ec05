#pragma once
#include <StormLib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The archive library takes an archive's tables on trust. Before it reads
// the tables it allocates for the sizes the header gives (an 11 KB file can
// make it take gigabytes), and a sector size shift of 23 or more gives
// sectors of 0 bytes that it divides by; an uncompressed entry whose stored
// size exceeds its size makes it read the stored size into a buffer of the
// size. These checks refuse such archives before the library trips over
// them. Header-only: the model library opens archives on its own as well.
namespace ArchiveCheck {

// Looks at the header the library will use when it opens an archive as the
// original format (the first "MPQ\x1A" with a header size of at least 32 at
// a multiple of 512 bytes within the first 128 MiB): both its tables must
// be able to lie in the file and its sectors must have a size.
inline bool HeaderIsSafe(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return true;   // the library reports what is wrong with it
    bool safe = true;
    long long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size >= 32 && std::fseek(file, 0, SEEK_SET) == 0) {
        const long long searchEnd = size < (1LL << 27) ? size : (1LL << 27);
        std::vector<unsigned char> block(64 * 1024);
        bool found = false;
        for (long long start = 0; !found && start < searchEnd; start += static_cast<long long>(block.size())) {
            const size_t got = std::fread(block.data(), 1, block.size(), file);
            for (size_t at = 0; !found && at < got && start + static_cast<long long>(at) < searchEnd; at += 512) {
                const unsigned char* header = block.data() + at;
                if (got - at < 32) {
                    // A signature the file cuts short: the library would
                    // read the rest of the header from stale memory.
                    found = std::memcmp(header, "MPQ\x1A", std::min<size_t>(4, got - at)) == 0;
                    safe = !found;
                    break;
                }
                uint32_t headerSize, hashEntries, blockEntries;
                std::memcpy(&headerSize, header + 4, 4);
                std::memcpy(&hashEntries, header + 0x18, 4);
                std::memcpy(&blockEntries, header + 0x1C, 4);
                if (std::memcmp(header, "MPQ\x1A", 4) != 0 || headerSize < 32)
                    continue;
                found = true;
                const unsigned sectorShift = header[0x0E];   // only the low byte counts
                // Hash and block entries take 16 bytes each; 512 << 22 is the
                // largest sector 32 bits hold.
                safe = uint64_t(hashEntries) * 16 <= uint64_t(size) &&
                       uint64_t(blockEntries) * 16 <= uint64_t(size) && sectorShift <= 22;
            }
            if (got < block.size())
                break;
        }
    }
    std::fclose(file);
    return safe;
}

// Looks at every entry of an open archive's block table: an uncompressed
// entry cannot store more bytes than it holds.
inline bool EntriesAreSafe(HANDLE archive)
{
    DWORD needed = 0;
    SFileGetFileInfo(archive, SFileMpqBlockTable, nullptr, 0, &needed);
    if (needed == 0 || needed % sizeof(TMPQBlock) != 0)
        return true;   // no block table to look at
    std::vector<TMPQBlock> blocks(needed / sizeof(TMPQBlock));
    if (!SFileGetFileInfo(archive, SFileMpqBlockTable, blocks.data(), needed, &needed))
        return true;
    for (const TMPQBlock& block : blocks)
        if ((block.dwFlags & MPQ_FILE_EXISTS) && (block.dwFlags & MPQ_FILE_COMPRESS_MASK) == 0 &&
            block.dwCSize > block.dwFSize)
            return false;
    return true;
}

} // namespace ArchiveCheck
