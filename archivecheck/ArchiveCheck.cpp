/*
 * Inspects an MPQ file with plain reads before the archive library opens it, and picks the flags
 * to open it with. HeaderIsSafe and CutShort both walk the file in steps of 512 bytes and judge
 * the first header they accept, one for sizes that are out of bounds, the other for tables that
 * end past the file. Each function opens and closes the file itself and shares no state with the
 * others, so they can be called in any order.
 */
#include "ArchiveCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ArchiveCheck {

namespace {
const unsigned MaxSectorShift = 16;
}

// False means a header was found and refused; a file that can't be opened or measured, is under 32
// bytes or has no header gives true.
bool HeaderIsSafe(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return true;   // the library reports what is wrong with it
    bool safe = true;
    long long size = -1;
    if (::fseeko(file, 0, SEEK_END) == 0)
        size = static_cast<long long>(::ftello(file));
    if (size >= 32 && std::fseek(file, 0, SEEK_SET) == 0) {
        const long long searchEnd = size < (1LL << 27) ? size : (1LL << 27);
        // The block size must stay a multiple of 512: candidates then start at the same offsets in
        // every block, and a 32-byte header never straddles two full blocks.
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
                // A signature with too small a header size does not end the search; a later header
                // can still be the one judged.
                if (std::memcmp(header, "MPQ\x1A", 4) != 0 || headerSize < 32)
                    continue;
                found = true;
                const unsigned sectorShift = header[0x0E];   // only the low byte counts
                // Hash and block entries take 16 bytes each. The library sets
                // up a buffer of one sector for every entry it reads, however
                // small: sectors are bounded at 32 MiB (512 << 16), far above
                // what archives use (4 to 64 KiB).
                safe = uint64_t(hashEntries) * 16 <= uint64_t(size) &&
                       uint64_t(blockEntries) * 16 <= uint64_t(size) && sectorShift <= MaxSectorShift;
            }
            if (got < block.size())
                break;
        }
    }
    std::fclose(file);
    return safe;
}

std::string CutShort(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::string();
    std::string why;
    long long size = -1;
    if (::fseeko(file, 0, SEEK_END) == 0)
        size = static_cast<long long>(::ftello(file));
    // If the size could not be read it is still -1, so the loop never runs and the result is
    // empty.
    const long long searchEnd = std::min(size, 1LL << 27);
    unsigned char header[32];
    for (long long at = 0; size >= 32 && at + 32 <= searchEnd; at += 512) {
        if (::fseeko(file, at, SEEK_SET) != 0 || std::fread(header, 1, sizeof(header), file) != sizeof(header))
            break;
        uint32_t headerSize, hashPos, blockPos, hashEntries, blockEntries;
        std::memcpy(&headerSize, header + 4, 4);
        if (std::memcmp(header, "MPQ\x1A", 4) != 0 || headerSize < 32)
            continue;
        std::memcpy(&hashPos, header + 0x10, 4);
        std::memcpy(&blockPos, header + 0x14, 4);
        std::memcpy(&hashEntries, header + 0x18, 4);
        std::memcpy(&blockEntries, header + 0x1C, 4);
        // Tables are placed relative to the header, 16 bytes an entry.
        const uint64_t tablesEnd = uint64_t(at) + std::max(uint64_t(hashPos) + uint64_t(hashEntries) * 16,
                                                           uint64_t(blockPos) + uint64_t(blockEntries) * 16);
        if (tablesEnd > uint64_t(size))
            why = "the archive is cut short: its tables end at byte " + std::to_string(tablesEnd) +
                  ", the file holds " + std::to_string(size);
        // The first accepted header decides, even when its tables fit.
        break;
    }
    std::fclose(file);
    return why;
}

DWORD OpenFlags(const std::string& path)
{
    DWORD flags = MPQ_OPEN_READ_ONLY | MPQ_OPEN_NO_ATTRIBUTES | MPQ_OPEN_NO_LISTFILE;
    FILE* file = std::fopen(path.c_str(), "rb");
    long long size = 0;
    if (file != nullptr) {
        if (::fseeko(file, 0, SEEK_END) == 0)
            size = static_cast<long long>(::ftello(file));
        std::fclose(file);
    }
    // A file that can't be opened counts as size 0 and gets the flag too; one of exactly 4 GiB is
    // the first to go without it.
    if (size <= 0xFFFFFFFFLL)
        flags |= MPQ_OPEN_FORCE_MPQ_V1;
    return flags;
}

} // namespace ArchiveCheck
