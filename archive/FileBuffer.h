#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "LittleEndianReads.h"

// Binary little-endian reader over a local file. A failed read or seek leaves
// the reader failed until it is opened again; the format code relies on that
// and tests the state only where it stops.
class CFileBuffer : public TLittleEndianReads<CFileBuffer> {
public:
    CFileBuffer();
    virtual ~CFileBuffer();
    CFileBuffer(const CFileBuffer&) = delete;
    CFileBuffer& operator=(const CFileBuffer&) = delete;

    int Open(const std::string& path);
    void Close();

    int SeekBeg(int offset);
    int SeekCur(int offset);
    bool IsGood() const;

    using TLittleEndianReads::Read;
    int Read(char& value) { return ReadBytes(&value, 1); }
    int Read(void* bytes, int count) { return count < 0 ? Fail() : ReadBytes(bytes, static_cast<size_t>(count)); }

    int ReadCString(std::string& text);

    const std::string& Name() const { return name; }
    uint32_t Size() const { return size; }
    // Current position from the start of the file; -1 when failed.
    int64_t Tell();

private:
    friend class TLittleEndianReads<CFileBuffer>;
    int ReadBytes(void* bytes, size_t count);
    int Fail();

    std::string name;
    std::ifstream stream;
    uint32_t size = 0;
    std::vector<char> streamBuffer;
};
