#pragma once
#include <cstdint>
#include <vector>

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

private:
    std::vector<unsigned char> data;
    uint32_t position = 0;
};
