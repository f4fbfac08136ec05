#include "EntryCheck.h"
#include "MpqCrypt.h"
#include "PkwareDecoder.h"

#include <StormLib.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const uint32_t PatchHeaderLength = 28;   // the library reads this much, whatever the header claims
const unsigned char LzmaByte = 0x12;
const unsigned char PkwareBit = 0x08;
const unsigned char Bzip2Bit = 0x10;

uint32_t Word(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Decrypts the whole words of data as the library does (the rest stays).
void DecryptBytes(unsigned char* data, uint64_t length, uint32_t key)
{
    const size_t words = static_cast<size_t>(length / 4);
    std::vector<uint32_t> buffer(words);
    for (size_t i = 0; i < words; ++i)
        buffer[i] = Word(data + 4 * i);
    MpqCrypt::Decrypt(buffer.data(), words, key);
    for (size_t i = 0; i < words; ++i)
        for (int b = 0; b < 4; ++b)
            data[4 * i + b] = static_cast<unsigned char>(buffer[i] >> (8 * b));
}

// Room for one decoded unit: the reused buffer for units up to SmallUnit
// bytes, fresh anonymous pages above.
const size_t SmallUnit = size_t(1) << 20;

class CScratch {
public:
    CScratch(size_t size, std::vector<unsigned char>& reused) : size(size)
    {
        if (size <= SmallUnit) {
            if (reused.size() < size)
                reused.resize(size);
            data = reused.data();
            return;
        }
        void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pages != MAP_FAILED) {
            data = static_cast<unsigned char*>(pages);
            mapped = true;
        }
    }
    ~CScratch()
    {
        if (mapped)
            ::munmap(data, size);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    unsigned char* Data() const { return data; }

private:
    size_t size;
    unsigned char* data = nullptr;
    bool mapped = false;
};

} // namespace

CEntryCheck::CEntryCheck(int fd, uint64_t archiveSize) : fd(fd), archiveSize(archiveSize) {}

CEntryCheck::~CEntryCheck() = default;

// False also when the bytes are not all in the file: the library fails to
// read them too, which is no danger.
bool CEntryCheck::Read(uint64_t position, uint64_t length, std::vector<unsigned char>& out) const
{
    if (position > archiveSize || length > archiveSize - position)
        return false;
    out.resize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(position + done));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool CEntryCheck::IsSafe(const EntryLayout_t& entry)
{
    const bool patch = (entry.flags & MPQ_FILE_PATCH_FILE) != 0;
    uint64_t dataPosition = entry.position;
    uint32_t dataSize = entry.fileSize;
    if (patch) {
        // The data follows a patch header, which also gives its size.
        std::vector<unsigned char> header;
        if (!Read(entry.position, PatchHeaderLength, header))
            return true;
        if (Word(header.data()) != PatchHeaderLength)
            return false;   // a longer one overruns the library's 28 bytes
        dataSize = Word(header.data() + 8);
        dataPosition += PatchHeaderLength;
    }
    if (entry.fileSize == 0 || dataSize == 0)
        return true;   // the library reads nothing
    const bool singleUnit = (entry.flags & MPQ_FILE_SINGLE_UNIT) != 0;
    // One unit is read whole, into buffers of the sizes it declares: one
    // that the archive does not hold is refused before they are allocated.
    if (singleUnit && (dataPosition > archiveSize || entry.storedSize > archiveSize - dataPosition))
        return false;
    if ((entry.flags & (MPQ_FILE_IMPLODE | MPQ_FILE_COMPRESS)) == 0)
        return !singleUnit || entry.storedSize <= dataSize;   // read whole into a buffer of its size
    if ((entry.flags & MPQ_FILE_ENCRYPTED) && entry.key == 0)
        return false;   // the library would guess a key from the data itself
    if (dataSize > INT_MAX)
        return false;   // beyond what the library's decompressors take
    return singleUnit ? SingleUnitIsSafe(entry, dataPosition, dataSize, patch)
                      : SectorsAreSafe(entry, dataPosition, dataSize);
}

bool CEntryCheck::SingleUnitIsSafe(const EntryLayout_t& entry, uint64_t dataPosition, uint32_t dataSize, bool patch)
{
    if (!Read(dataPosition, entry.storedSize, raw))
        return false;
    if (entry.flags & MPQ_FILE_ENCRYPTED)
        DecryptBytes(raw.data(), raw.size(), entry.key);
    // The library takes the stored size as an int, less the patch header:
    // a patch entry storing fewer than 28 bytes has a negative length.
    const int64_t length = int64_t(static_cast<int32_t>(entry.storedSize)) - (patch ? PatchHeaderLength : 0);
    return UnitIsSafe(entry, raw.data(), length, dataSize);
}

bool CEntryCheck::SectorsAreSafe(const EntryLayout_t& entry, uint64_t dataPosition, uint32_t dataSize)
{
    const uint32_t sectorSize = entry.sectorSize;
    if (sectorSize == 0)
        return false;
    const uint32_t sectors = (dataSize - 1) / sectorSize + 1;
    const uint64_t tableLength = (uint64_t(sectors) + 1) * 4 + ((entry.flags & MPQ_FILE_SECTOR_CRC) ? 4 : 0);
    std::vector<unsigned char> bytes;
    if (!Read(dataPosition, tableLength, bytes))
        return true;
    if (entry.flags & MPQ_FILE_ENCRYPTED)
        DecryptBytes(bytes.data(), bytes.size(), entry.key - 1);
    std::vector<uint32_t> table(sectors + 1);
    for (uint32_t i = 0; i <= sectors; ++i)
        table[i] = Word(bytes.data() + 4 * uint64_t(i));
    // What the library checks itself: growing offsets, no sector larger
    // than a sector. A first offset beyond the table makes it read the
    // table again at that length, into a buffer of whole offsets.
    for (uint32_t i = 0; i < sectors; ++i)
        if (table[i + 1] <= table[i] || table[i + 1] - table[i] > sectorSize)
            return false;
    if (table[0] > tableLength && (table[0] > tableLength + 0x400 || table[0] % 4 != 0))
        return false;
    std::vector<unsigned char> sector;
    for (uint32_t i = 0; i < sectors; ++i) {
        const uint32_t stored = table[i + 1] - table[i];
        const uint32_t expected = std::min<uint64_t>(sectorSize, uint64_t(dataSize) - uint64_t(i) * sectorSize);
        if (stored >= expected)
            continue;   // kept as it is
        if (!Read(dataPosition + table[i], stored, sector))
            continue;
        if (entry.flags & MPQ_FILE_ENCRYPTED)
            DecryptBytes(sector.data(), sector.size(), entry.key + i);
        if (!UnitIsSafe(entry, sector.data(), stored, expected))
            return false;
    }
    return true;
}

// One compressed unit (a sector, or a single unit's data): it must decode
// to exactly expected bytes without taking any decoder out of bounds.
bool CEntryCheck::UnitIsSafe(const EntryLayout_t& entry, unsigned char* data, int64_t length, uint32_t expected)
{
    if (length <= 0 || length > int64_t(expected))
        return false;
    if (length == int64_t(expected))
        return true;   // stored as it is
    size_t produced = 0;
    if ((entry.flags & MPQ_FILE_COMPRESS) == 0)
        return CPkwareDecoder::Decode(data, static_cast<size_t>(length), nullptr, expected, produced) &&
               produced == expected;
    const unsigned char methods = data[0];
    if (entry.originalFormat && methods == LzmaByte)
        return false;   // the original format's decompressor asserts on it
    if (methods & PkwareBit) {
        if (methods & Bzip2Bit)
            return false;   // decoded after bzip2, from data not seen here
        if (!CPkwareDecoder::Decode(data + 1, static_cast<size_t>(length - 1), nullptr, expected, produced))
            return false;
    }
    // The other methods are bounded by the room they are given; what
    // remains is whether they fill it. A unit declaring more than a sector
    // decodes into pages mapped for this one check: only the pages the
    // decoder writes take memory, however much the unit declares.
    CScratch room(expected, scratch);
    if (room.Data() == nullptr)
        return false;
    int size = static_cast<int>(expected);
    const int decoded = entry.originalFormat
                            ? SCompDecompress(room.Data(), &size, data, static_cast<int>(length))
                            : SCompDecompress2(room.Data(), &size, data, static_cast<int>(length));
    return decoded != 0 && size == static_cast<int>(expected);
}
