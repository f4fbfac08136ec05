#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModelReader.h"

class CCheckedArchive;

// One file inside one MPQ archive, opened read-only, with the typed reads of
// CModelReader. Owns its archive handle: nothing is shared between wrappers.
// Reads go through a small read-ahead window, since the parsers read a few
// bytes at a time.
class CMPQFileWrapper : public CModelReader {
public:
    CMPQFileWrapper();
    ~CMPQFileWrapper() override;
    CMPQFileWrapper(const CMPQFileWrapper&) = delete;
    CMPQFileWrapper& operator=(const CMPQFileWrapper&) = delete;

    // 0; -1 when the archive cannot be opened; -11 when the file is not in it.
    int Open(const std::string& archive, const std::string& file);
    void Close();

    int Seek(uint32_t offset) override;
    int GetSize(uint32_t& size) override;
    int Read(void* buffer, uint32_t length) override;
    using CModelReader::Read;
    // As Read, but a failure gives the archive library's error code (> 0).
    int ReadRaw(void* buffer, uint32_t length);

private:
    bool FillWindow();

    std::string archiveName;
    std::string fileName;
    std::unique_ptr<CCheckedArchive> archiveHandle;
    void* fileHandle = nullptr;

    uint32_t position = 0;
    std::vector<unsigned char> window;
    uint32_t windowStart = 0;
    uint32_t windowLength = 0;
    unsigned int lastError = 0;
};
