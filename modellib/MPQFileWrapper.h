#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MemoryReader.h"
#include "ModelReader.h"

// One file inside one MPQ archive, opened read-only, with the typed reads of
// CModelReader. Owns what it opened: nothing is shared between wrappers.
// The entry is read whole when opened (through CArchiveEntrySource) and the
// reads served from memory, since the parsers read a few bytes at a time.
class CMPQFileWrapper : public CModelReader {
public:
    CMPQFileWrapper();
    ~CMPQFileWrapper() override;
    CMPQFileWrapper(const CMPQFileWrapper&) = delete;
    CMPQFileWrapper& operator=(const CMPQFileWrapper&) = delete;

    // 0; -1 when the archive cannot be opened or the file read; -11 when
    // the file is not in it.
    int Open(const std::string& archive, const std::string& file);
    void Close();

    int Seek(uint32_t offset) override;
    int GetSize(uint32_t& size) override;
    int Read(void* buffer, uint32_t length) override;
    using CModelReader::Read;
    // As Read, but a failure gives a positive error number (ENODATA: the
    // file ended first).
    int ReadRaw(void* buffer, uint32_t length);

private:
    std::string archiveName;
    std::string fileName;
    std::unique_ptr<CMemoryReader> contents;   // null while closed
};
