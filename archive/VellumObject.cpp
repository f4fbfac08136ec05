#include "VellumObject.h"
#include "ArchScanAdapter.h"
#include "FileReadAdapter.h"

#include <StormLib.h>

#include <cstdio>
#include <cstring>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library reports entries that the list file does not name under made-up
// names "File%08u.ext" (the number being the block index). Only names from
// the list file are shown, so those are left out.
bool IsPseudoName(const char* name, uint32_t blockIndex)
{
    if (std::strncmp(name, "File", 4) != 0)
        return false;
    char prefix[20];
    std::snprintf(prefix, sizeof(prefix), "File%08u.", blockIndex);
    if (std::strncmp(name, prefix, 13) != 0)
        return false;
    for (const char* p = name + 13; *p; ++p)
        if (*p == '.' || *p == '\\')
            return false;
    return true;
}

// Positions of all entries, indexed by block index (low 32 bits, relative to
// the archive header). Empty when the library cannot give the table.
std::vector<TMPQBlock> LoadBlockTable(HANDLE archive)
{
    std::vector<TMPQBlock> table;
    DWORD needed = 0;
    SFileGetFileInfo(archive, SFileMpqBlockTable, nullptr, 0, &needed);
    if (needed == 0 || needed % sizeof(TMPQBlock) != 0)
        return table;
    table.resize(needed / sizeof(TMPQBlock));
    if (!SFileGetFileInfo(archive, SFileMpqBlockTable, table.data(), needed, &needed))
        table.clear();
    return table;
}

uint32_t OffsetOfEntry(HANDLE archive, const std::vector<TMPQBlock>& blocks, const SFILE_FIND_DATA& found)
{
    if (found.dwBlockIndex < blocks.size())
        return blocks[found.dwBlockIndex].dwFilePos;
    // Fall back to asking the entry itself.
    HANDLE file = nullptr;
    ULONGLONG offset = 0;
    if (SFileOpenFileEx(archive, found.cFileName, SFILE_OPEN_FROM_MPQ, &file)) {
        SFileGetFileInfo(file, SFileInfoByteOffset, &offset, sizeof(offset), nullptr);
        SFileCloseFile(file);
    }
    return static_cast<uint32_t>(offset);
}

} // namespace

CVellumObject::~CVellumObject()
{
    Close();
}

int CVellumObject::Open(const std::string& path)
{
    if (opened)
        Close();
    HANDLE handle = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &handle))
        return -1;
    archive = handle;
    archiveName = path;
    opened = true;
    return 0;
}

void CVellumObject::Close()
{
    if (opened && archive != nullptr) {
        SFileCloseArchive(archive);
        archive = nullptr;
        opened = false;
    }
}

int CVellumObject::ScanFiles(CArchScanAdapter* adapter, const std::string& mask)
{
    if (!IsOpen())
        return -1;
    if (adapter)
        adapter->OnBegin(archiveName);

    SFILE_FIND_DATA found;
    HANDLE search = SFileFindFirstFile(archive, mask.c_str(), &found, nullptr);
    if (search == nullptr)
        return -1;

    const std::vector<TMPQBlock> blocks = LoadBlockTable(archive);
    int count = 0;
    bool more = true;
    while (more) {
        if (!IsPseudoName(found.cFileName, found.dwBlockIndex)) {
            ++count;
            if (adapter)
                adapter->OnItem(found.cFileName, found.lcLocale, found.dwFileSize, found.dwFileFlags,
                                found.dwBlockIndex, found.dwCompSize, OffsetOfEntry(archive, blocks, found),
                                count);
        }
        more = SFileFindNextFile(search, &found);
    }
    SFileFindClose(search);
    if (count == 0)
        return -1;       // every match was an unnamed entry: as if nothing matched
    if (adapter)
        adapter->OnEnd(count);
    return 0;
}

int CVellumObject::ReadFile(CFileReadAdapter* adapter, const std::string& name)
{
    if (!IsOpen())
        return -1;
    HANDLE file = nullptr;
    if (!SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file))
        return -1;
    if (adapter)
        adapter->OnBegin(name);
    unsigned char buffer[ReadChunkSize];
    for (;;) {
        DWORD read = 0;
        bool ok = SFileReadFile(file, buffer, ReadChunkSize, &read, nullptr);
        if (!ok || read == 0) {
            if (read > 0 && adapter)
                adapter->OnData(buffer, static_cast<int>(read));
            break;
        }
        if (adapter)
            adapter->OnData(buffer, static_cast<int>(read));
        if (read < static_cast<DWORD>(ReadChunkSize))
            break;
    }
    SFileCloseFile(file);
    if (adapter)
        adapter->OnEnd();
    return 0;
}

int CVellumObject::ExtractFile(const std::string& name, const std::string& localPath)
{
    if (!IsOpen())
        return -1;
    return SFileExtractFile(archive, name.c_str(), localPath.c_str(), SFILE_OPEN_FROM_MPQ) ? 0 : -1;
}

int CVellumObject::ExtractFileReplacing(const std::string& name, const std::string& localPath)
{
    if (!IsOpen())
        return -1;
    std::string pattern = localPath + ".partXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return -1;
    // mkstemp makes the file private; give it the mode a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    const std::string temporary(buffer.data());
    if (ExtractFile(name, temporary) != 0 || std::rename(temporary.c_str(), localPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return -1;
    }
    return 0;
}

int CVellumObject::ReadWhole(const std::string& name, std::vector<unsigned char>& out, uint32_t maxSize) const
{
    out.clear();
    if (!IsOpen())
        return -1;
    HANDLE file = nullptr;
    if (!SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file))
        return -1;
    DWORD high = 0;
    DWORD size = SFileGetFileSize(file, &high);
    int result = -1;
    if (size != SFILE_INVALID_SIZE && high == 0 && size <= maxSize) {
        out.resize(size);
        DWORD read = 0;
        if (size == 0 || (SFileReadFile(file, out.data(), size, &read, nullptr) && read == size))
            result = 0;
        else
            out.clear();
    }
    SFileCloseFile(file);
    return result;
}
