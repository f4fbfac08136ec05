#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EntrySource.h"
#include "ModelReader.h"

// Reader over bytes held in memory (tests, fuzzing, files read whole).
class CMemoryReader : public CModelReader {
public:
    explicit CMemoryReader(std::vector<unsigned char> bytes);
    ~CMemoryReader() override;

    int Seek(uint32_t offset) override;
    int GetSize(uint32_t& size) override;
    int Read(void* buffer, uint32_t length) override;
    using CModelReader::Read;

    uint32_t Tell() const { return position; }

    // Reads the entry name of source whole and has parsed read it (its
    // Read(CModelReader&)); why not when the entry cannot be had, parsed
    // then unchanged.
    template <class Parsed>
    static CStatus Parse(CEntrySource& source, const std::string& name, Parsed& parsed)
    {
        TResult<CEntrySource::Bytes_t> bytes = source.Read(name);
        if (!bytes)
            return CStatus::Fail(bytes.Error());
        CMemoryReader in(std::move(bytes.Value()));
        parsed.Read(in);
        return CStatus::Ok();
    }

private:
    std::vector<unsigned char> data;
    uint32_t position = 0;
};
