#include "MPQFileWrapper.h"

#include "../archive/ArchiveCheck.h"

#include <StormLib.h>

#include <cstring>

namespace {
const uint32_t WindowSize = 64 * 1024;
}

CMPQFileWrapper::CMPQFileWrapper() = default;

CMPQFileWrapper::~CMPQFileWrapper()
{
    Close();
}

int CMPQFileWrapper::Open(const std::string& archive, const std::string& file)
{
    Close();
    archiveName = archive;
    fileName = file;
    if (!ArchiveCheck::HeaderIsSafe(archiveName))
        return -1;
    HANDLE archiveOut = nullptr;
    // Entries are opened by name only, so neither "(attributes)" nor the list
    // file is read.
    const DWORD flags = ArchiveCheck::OpenFlags(archiveName);
    if (!SFileOpenArchive(archiveName.c_str(), 0, flags, &archiveOut))
        return -1;
    archiveHandle = archiveOut;
    if (!ArchiveCheck::EntriesAreSafe(archiveHandle, archiveName))
        return -1;
    HANDLE fileOut = nullptr;
    if (!SFileOpenFileEx(archiveHandle, fileName.c_str(), SFILE_OPEN_FROM_MPQ, &fileOut))
        return -11;
    fileHandle = fileOut;
    // An entry whose data would make the archive library overrun a buffer
    // is refused as damaged.
    if (!ArchiveCheck::EntryIsSafe(archiveHandle, fileHandle, archiveName))
        return -1;
    return 0;
}

void CMPQFileWrapper::Close()
{
    if (fileHandle)
        SFileCloseFile(fileHandle);
    if (archiveHandle)
        SFileCloseArchive(archiveHandle);
    fileHandle = nullptr;
    archiveHandle = nullptr;
    position = 0;
    windowStart = 0;
    windowLength = 0;
    lastError = 0;
}

int CMPQFileWrapper::Seek(uint32_t offset)
{
    if (!fileHandle)
        return -12;
    LONG high = 0;
    const DWORD reached = SFileSetFilePointer(fileHandle, static_cast<LONG>(offset), &high, FILE_BEGIN);
    if (reached == SFILE_INVALID_POS)
        return -12;
    // The archive library stops a position past the end at the end.
    position = reached;
    return 0;
}

int CMPQFileWrapper::GetSize(uint32_t& size)
{
    if (!fileHandle)
        return -12;
    DWORD high = 0;
    const DWORD low = SFileGetFileSize(fileHandle, &high);
    if (low == SFILE_INVALID_SIZE || high != 0)
        return -12;
    size = low;
    return 0;
}

// Reads the bytes at the current position into the window; false when there
// are none.
bool CMPQFileWrapper::FillWindow()
{
    windowLength = 0;
    if (!fileHandle)
        return false;
    if (window.size() < WindowSize)
        window.resize(WindowSize);
    LONG high = 0;
    if (SFileSetFilePointer(fileHandle, static_cast<LONG>(position), &high, FILE_BEGIN) == SFILE_INVALID_POS) {
        lastError = GetLastError();
        return false;
    }
    DWORD got = 0;
    if (!SFileReadFile(fileHandle, window.data(), WindowSize, &got, nullptr))
        lastError = GetLastError();
    windowStart = position;
    windowLength = got <= WindowSize ? got : 0;
    return windowLength > 0;
}

int CMPQFileWrapper::Read(void* buffer, uint32_t length)
{
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uint32_t remaining = length;
    while (remaining > 0) {
        if (position >= windowStart && position - windowStart < windowLength) {
            const uint32_t inWindow = windowLength - (position - windowStart);
            const uint32_t count = remaining < inWindow ? remaining : inWindow;
            std::memcpy(out, window.data() + (position - windowStart), count);
            out += count;
            position += count;
            remaining -= count;
            continue;
        }
        if (remaining >= WindowSize) {
            // Large reads (whole textures) bypass the window.
            if (!fileHandle)
                return -13;
            LONG high = 0;
            if (SFileSetFilePointer(fileHandle, static_cast<LONG>(position), &high, FILE_BEGIN) == SFILE_INVALID_POS) {
                lastError = GetLastError();
                return -13;
            }
            DWORD got = 0;
            const bool ok = SFileReadFile(fileHandle, out, remaining, &got, nullptr);
            if (!ok)
                lastError = GetLastError();
            if (got > remaining)
                got = remaining;
            position += got;
            return ok && got == remaining ? 0 : -13;
        }
        if (!FillWindow())
            return -13;
    }
    return 0;
}

int CMPQFileWrapper::ReadRaw(void* buffer, uint32_t length)
{
    lastError = 0;
    if (Read(buffer, length) == 0)
        return 0;
    return lastError != 0 ? static_cast<int>(lastError) : ERROR_HANDLE_EOF;
}
