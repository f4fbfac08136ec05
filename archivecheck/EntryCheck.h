#pragma once
#include <cstdint>
#include <vector>

// Where and how one archive entry is stored, as the archive library will
// read it.
struct EntryLayout_t {
    uint64_t position = 0;      // of the entry's data in the archive file
    uint32_t flags = 0;         // the block flags the library heeds
    uint32_t fileSize = 0;
    uint32_t storedSize = 0;
    uint32_t key = 0;           // the library's key, for an encrypted entry
    uint32_t sectorSize = 0;    // of the archive
    bool originalFormat = true; // decompressed as the original format is
};

// Looks at one entry's stored data before the archive library (StormLib
// 9.22) reads it, and refuses an entry the library would mishandle:
// - an uncompressed single unit storing more bytes than its size, a patch
//   header longer than its 28 bytes, or a sector table whose length is no
//   multiple of 4 would make it overrun a buffer;
// - a PKWARE-imploded unit whose stored length goes negative makes its
//   decoder read before and past its input; every imploded stream is
//   decoded here first (bounded, CPkwareDecoder);
// - an LZMA compression byte makes the original format's decompressor
//   abort the program;
// - a unit that decodes to fewer bytes than the entry declares is
//   reported as read with the rest of its buffer uninitialised.
// So every compressed unit must decode to exactly its expected size. An
// entry read as one unit must lie in the archive (the library allocates
// the sizes it declares first); sectors the archive does not hold are left
// to the library, which fails to read them, as for any truncated entry.
class CEntryCheck {
public:
    // fd: the archive file, open for reading; archiveSize: its size.
    CEntryCheck(int fd, uint64_t archiveSize);
    ~CEntryCheck();
    CEntryCheck(const CEntryCheck&) = delete;
    CEntryCheck& operator=(const CEntryCheck&) = delete;

    bool IsSafe(const EntryLayout_t& entry);

private:
    bool SingleUnitIsSafe(const EntryLayout_t& entry, uint64_t dataPosition, uint32_t dataSize, bool patch);
    bool SectorsAreSafe(const EntryLayout_t& entry, uint64_t dataPosition, uint32_t dataSize);
    bool UnitIsSafe(const EntryLayout_t& entry, unsigned char* data, int64_t length, uint32_t expected);
    bool Read(uint64_t position, uint64_t length, std::vector<unsigned char>& out) const;

    int fd;
    uint64_t archiveSize;
    std::vector<unsigned char> raw;
    std::vector<unsigned char> scratch;   // for units up to a sector
};
