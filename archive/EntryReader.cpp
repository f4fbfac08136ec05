#include "EntryReader.h"

#include <StormLib.h>

#include <algorithm>

CEntryReader::CEntryReader(void* file) : file(file)
{
    DWORD high = 0;
    const DWORD low = SFileGetFileSize(file, &high);
    size = low == SFILE_INVALID_SIZE ? 0 : (uint64_t(high) << 32) | low;
}

CEntryReader::~CEntryReader()
{
    SFileCloseFile(file);
}

long long CEntryReader::Read(void* out, size_t length, uint64_t offset)
{
    if (offset >= size || length == 0)
        return 0;
    const uint64_t wanted = std::min<uint64_t>(length, size - offset);
    // Sequential reads go on from where the last one ended; a seek is only
    // needed when the reader jumps.
    if (offset != position) {
        LONG high = static_cast<LONG>(offset >> 32);
        if (SFileSetFilePointer(file, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN) == SFILE_INVALID_SIZE) {
            position = UINT64_MAX;
            return -1;
        }
        position = offset;
    }
    unsigned char* bytes = static_cast<unsigned char*>(out);
    uint64_t done = 0;
    while (done < wanted) {
        const DWORD step = static_cast<DWORD>(std::min<uint64_t>(wanted - done, 1u << 30));
        DWORD read = 0;
        const bool ok = SFileReadFile(file, bytes + done, step, &read, nullptr);
        done += read;
        position += read;
        // The data ends before the size the archive declares, or a sector
        // does not decode: the entry is damaged here.
        if (!ok || read < step) {
            position = UINT64_MAX;
            return -1;
        }
    }
    return static_cast<long long>(done);
}
