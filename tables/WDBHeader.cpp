#include "WDBHeader.h"

#include "FileBuffer.h"

#include <string>
#include <vector>

namespace MPQData {

namespace {

// Whether entries of the form {id, length, length bytes} laid end to end from
// start end exactly at the end of the file (the client's own cache files
// do; the last entry is an id and length of zero). Reads the file in large
// blocks beside the reader's own position, so long chains of small entries
// cost no seek each.
bool EntriesFillFile(const CFileBuffer& reader, int64_t size, int64_t start)
{
    std::vector<char> block(1 << 16);
    int64_t blockStart = -1, blockEnd = -1;   // what block holds of the file
    int64_t position = start;
    int entries = 0;
    while (position + 8 <= size) {
        if (position < blockStart || position + 8 > blockEnd) {
            blockStart = position;
            blockEnd = position + static_cast<int64_t>(reader.ReadAt(position, block.data(), block.size()));
            if (blockEnd < position + 8)
                return false;
        }
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block.data() + (position - blockStart));
        const uint32_t length = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                                uint32_t(bytes[7]) << 24;
        position += 8 + static_cast<int64_t>(length);
        ++entries;
    }
    return entries > 0 && position == size;
}

} // namespace

CWDBHeader::CWDBHeader() : CData(1), signature{0, 0, 0, 0}, language{0, 0, 0, 0} {}

CWDBHeader::~CWDBHeader() = default;

bool CWDBHeader::HasCacheVersion(const CFileBuffer& reader) const
{
    if (reader.Size() < 24)
        return false;
    const int64_t size = reader.Size();
    const bool after24 = EntriesFillFile(reader, size, 24);
    const bool after20 = EntriesFillFile(reader, size, 20);
    if (after24 != after20)
        return after24;
    return clientVersion >= CacheVersionBuild;
}

int CWDBHeader::Read(CFileBuffer& reader)
{
    headerSize = 20;
    cacheVersion = 0;
    reader.Read(signature, 4);
    reader.Read(clientVersion);
    reader.Read(language, 4);
    reader.Read(rowSize);
    reader.Read(version);
    if (CData::Read(reader) != 0)
        return -1;
    if (HasCacheVersion(reader)) {
        reader.Read(cacheVersion);
        headerSize = 24;
    }
    return CData::Read(reader);
}

} // namespace MPQData
