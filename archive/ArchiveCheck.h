#pragma once
#include <StormLib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MpqCrypt.h"

// The archive library takes an archive's tables on trust. Before it reads
// the tables it allocates for the sizes the header gives (an 11 KB file can
// make it take gigabytes), and a sector size shift of 23 or more gives
// sectors of 0 bytes that it divides by; an uncompressed entry whose stored
// size exceeds its size makes it read the stored size into a buffer of the
// size; a sector table whose length is no multiple of 4, or a patch header
// longer than 28 bytes, makes it overrun another. These checks refuse such
// archives and entries before the library trips over them. Header-only: the
// model library opens archives as well.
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

// The flags to open an archive with. The archive library asserts on damaged
// tables of the newer formats, which aborts the program, so archives are read
// as the original format; that reads every archive below 4 GiB the same, as
// the newer formats keep the original tables. Only an archive larger than
// that needs its 64-bit positions, and is read in its own format.
inline DWORD OpenFlags(const std::string& path)
{
    DWORD flags = MPQ_OPEN_READ_ONLY | MPQ_OPEN_NO_ATTRIBUTES | MPQ_OPEN_NO_LISTFILE;
    FILE* file = std::fopen(path.c_str(), "rb");
    long long size = 0;
    if (file != nullptr) {
        if (::fseeko(file, 0, SEEK_END) == 0)
            size = static_cast<long long>(::ftello(file));
        std::fclose(file);
    }
    if (size <= 0xFFFFFFFFLL)
        flags |= MPQ_OPEN_FORCE_MPQ_V1;
    return flags;
}

namespace Detail {

inline bool ReadWord(int fd, uint64_t position, uint32_t& value)
{
    unsigned char bytes[4];
    if (::pread(fd, bytes, 4, static_cast<off_t>(position)) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

// An entry's sector offset table starts with its own length. The library
// reads the table again when that value says it is longer, into a buffer
// of the value rounded down to whole offsets: a value that is no multiple
// of 4 overruns it. position is where the entry starts in the file; key the
// entry's key when it is encrypted (the library finds an unknown key so
// that the value is exactly the length, which is safe).
inline bool SectorTableIsSafe(int fd, uint64_t position, uint32_t flags, uint32_t fileSize, uint32_t sectorSize,
                              uint32_t key)
{
    if ((flags & (MPQ_FILE_IMPLODE | MPQ_FILE_COMPRESS)) == 0 || (flags & MPQ_FILE_SINGLE_UNIT) || fileSize == 0 ||
        sectorSize == 0)
        return true;
    if ((flags & MPQ_FILE_ENCRYPTED) && key == 0)
        return true;
    uint32_t value = 0;
    if (!ReadWord(fd, position, value))
        return true;   // the library cannot read it either
    if (flags & MPQ_FILE_PATCH_FILE) {
        // The table follows the patch header, whose first value is its length.
        if (!ReadWord(fd, uint32_t(position + value), value))
            return true;
    }
    if (flags & MPQ_FILE_ENCRYPTED) {
        const uint32_t seed = key - 1;
        value ^= seed + 0xEEEEEEEE + MpqCrypt::Table()[0x400 + (seed & 0xFF)];
    }
    const uint64_t sectors = (uint64_t(fileSize) - 1) / sectorSize + 1;
    const uint64_t length = (sectors + 1) * 4 + ((flags & MPQ_FILE_SECTOR_CRC) ? 4 : 0);
    return value <= length || value % 4 == 0;
}

// The block flags the library heeds: in Warcraft III maps (and programs
// carrying an archive) it ignores the single-unit and patch flags.
inline uint32_t HeededFlags(int fd)
{
    unsigned char start[0x40] = {};
    const ssize_t got = ::pread(fd, start, sizeof(start), 0);
    uint32_t first = 0, second = 0, header = 0;
    std::memcpy(&first, start, 4);
    std::memcpy(&second, start + 4, 4);
    std::memcpy(&header, start + 0x3C, 4);
    const bool map = got >= 16 && first == 0x57334D48u && second == 0;   // "HM3W"
    const bool program = got == 0x40 && start[0] == 'M' && start[1] == 'Z' && header > 0 && header < 0x10000;
    return map || program ? MPQ_FILE_VALID_FLAGS_W3X : MPQ_FILE_VALID_FLAGS;
}

// A patch entry starts with a header of 28 bytes whose first value is its
// length; the library reads that many bytes into 28.
inline bool PatchHeaderIsSafe(int fd, uint64_t position, uint32_t flags)
{
    uint32_t length = 0;
    return (flags & MPQ_FILE_PATCH_FILE) == 0 || !ReadWord(fd, position, length) || length <= 28;
}

struct ArchiveLayout_t {
    uint64_t headerOffset = 0;
    uint32_t sectorSize = 0;
};

inline ArchiveLayout_t Layout(HANDLE archive)
{
    ArchiveLayout_t layout;
    SFileGetFileInfo(archive, SFileMpqHeaderOffset, &layout.headerOffset, sizeof(layout.headerOffset), nullptr);
    SFileGetFileInfo(archive, SFileMpqSectorSize, &layout.sectorSize, sizeof(layout.sectorSize), nullptr);
    return layout;
}

} // namespace Detail

// Looks at every entry of an open archive's block table, with the flags the
// library heeds: an uncompressed entry cannot store more bytes than it
// holds, and neither a patch header nor the sector table of an unencrypted
// compressed entry may make the library overrun a buffer.
// The archive's block table as the library holds it; empty when it cannot
// give one.
inline std::vector<TMPQBlock> BlockTable(HANDLE archive)
{
    std::vector<TMPQBlock> blocks;
    DWORD needed = 0;
    SFileGetFileInfo(archive, SFileMpqBlockTable, nullptr, 0, &needed);
    if (needed == 0 || needed % sizeof(TMPQBlock) != 0)
        return blocks;
    blocks.resize(needed / sizeof(TMPQBlock));
    if (!SFileGetFileInfo(archive, SFileMpqBlockTable, blocks.data(), needed, &needed))
        blocks.clear();
    return blocks;
}

inline bool EntriesAreSafe(HANDLE archive, const std::vector<TMPQBlock>& blocks, const std::string& path)
{
    if (blocks.empty())
        return true;   // no block table to look at
    const Detail::ArchiveLayout_t layout = Detail::Layout(archive);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const uint32_t heeded = fd >= 0 ? Detail::HeededFlags(fd) : MPQ_FILE_VALID_FLAGS;
    bool safe = true;
    for (const TMPQBlock& block : blocks) {
        const uint32_t flags = block.dwFlags & heeded;
        if ((flags & MPQ_FILE_EXISTS) == 0)
            continue;
        if ((flags & (MPQ_FILE_IMPLODE | MPQ_FILE_COMPRESS)) == 0 && block.dwCSize > block.dwFSize)
            safe = false;
        // Positions of the original format are 32 bits, wrapping as the library's do.
        const uint32_t position = uint32_t(layout.headerOffset + block.dwFilePos);
        if (fd >= 0 && !Detail::PatchHeaderIsSafe(fd, position, flags))
            safe = false;
        if (fd >= 0 && !(flags & MPQ_FILE_ENCRYPTED) &&
            !Detail::SectorTableIsSafe(fd, position, flags, block.dwFSize, layout.sectorSize, 0))
            safe = false;
        if (!safe)
            break;
    }
    if (fd >= 0)
        ::close(fd);
    return safe;
}

inline bool EntriesAreSafe(HANDLE archive, const std::string& path)
{
    return EntriesAreSafe(archive, BlockTable(archive), path);
}

// The same for one entry opened by name, whose key is now known: its
// sector table must not make the library overrun a buffer.
inline bool EntryIsSafe(HANDLE archive, HANDLE file, const std::string& path)
{
    DWORD flags = 0, fileSize = 0, key = 0;
    ULONGLONG offset = 0;
    if (!SFileGetFileInfo(file, SFileInfoFlags, &flags, sizeof(flags), nullptr) ||
        (flags & MPQ_FILE_ENCRYPTED) == 0)
        return true;   // looked at when the archive opened
    SFileGetFileInfo(file, SFileInfoFileSize, &fileSize, sizeof(fileSize), nullptr);
    SFileGetFileInfo(file, SFileInfoEncryptionKey, &key, sizeof(key), nullptr);
    SFileGetFileInfo(file, SFileInfoByteOffset, &offset, sizeof(offset), nullptr);
    const Detail::ArchiveLayout_t layout = Detail::Layout(archive);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    const bool safe = Detail::SectorTableIsSafe(fd, uint32_t(layout.headerOffset + offset), flags, fileSize,
                                                layout.sectorSize, key);
    ::close(fd);
    return safe;
}

// The same for the entry of that name, when the archive has one.
inline bool NamedEntryIsSafe(HANDLE archive, const char* name, const std::string& path)
{
    HANDLE file = nullptr;
    if (!SFileOpenFileEx(archive, name, SFILE_OPEN_FROM_MPQ, &file))
        return true;
    const bool safe = EntryIsSafe(archive, file, path);
    SFileCloseFile(file);
    return safe;
}

} // namespace ArchiveCheck
