#include "MPQFileWrapper.h"

#include "CheckedArchive.h"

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

// Entries are opened by name only, so no list file is read; only the entry
// opened is checked.
int CMPQFileWrapper::Open(const std::string& archive, const std::string& file)
{
    Close();
    archiveName = archive;
    fileName = file;
    auto checked = std::make_unique<CCheckedArchive>();
    if (!checked->Open(archiveName, false))
        return -1;
    archiveHandle = std::move(checked);
    HANDLE fileOut = nullptr;
    switch (archiveHandle->OpenEntry(fileName, fileOut)) {
    case CCheckedArchive::Entry::Opened:
        fileHandle = fileOut;
        return 0;
    case CCheckedArchive::Entry::Missing:
        return -11;
    case CCheckedArchive::Entry::Refused:
        break;   // its data would make the archive library overrun a buffer
    }
    return -1;
}

void CMPQFileWrapper::Close()
{
    if (fileHandle)
        SFileCloseFile(fileHandle);
    archiveHandle.reset();
    fileHandle = nullptr;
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
