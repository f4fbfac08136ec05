#include "MPQFileWrapper.h"

#include "ArchiveEntrySource.h"

#include <cerrno>
#include <utility>

CMPQFileWrapper::CMPQFileWrapper() = default;

CMPQFileWrapper::~CMPQFileWrapper() = default;

// Entries are opened by name only, so no list file is read; only the entry
// opened is checked.
int CMPQFileWrapper::Open(const std::string& archive, const std::string& file)
{
    Close();
    archiveName = archive;
    fileName = file;
    CArchiveEntrySource source(archiveName);
    if (!source.Open())
        return -1;
    if (!source.Exists(fileName))
        return -11;
    TResult<CEntrySource::Bytes_t> bytes = source.Read(fileName);
    if (!bytes)
        return -1;   // damaged: its data would make the archive library overrun a buffer
    contents = std::make_unique<CMemoryReader>(std::move(bytes.Value()));
    return 0;
}

void CMPQFileWrapper::Close()
{
    contents.reset();
}

int CMPQFileWrapper::Seek(uint32_t offset)
{
    return contents ? contents->Seek(offset) : -12;
}

int CMPQFileWrapper::GetSize(uint32_t& size)
{
    return contents ? contents->GetSize(size) : -12;
}

int CMPQFileWrapper::Read(void* buffer, uint32_t length)
{
    return contents ? contents->Read(buffer, length) : -13;
}

int CMPQFileWrapper::ReadRaw(void* buffer, uint32_t length)
{
    return Read(buffer, length) == 0 ? 0 : ENODATA;
}
