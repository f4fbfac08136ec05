#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LittleEndianReads.h"

// Binary little-endian reader over a local file or over an entry's bytes
// held in memory. A failed read or seek leaves the reader failed until it is
// opened again; the format code relies on that and tests the state only
// where it stops.
class CFileBuffer : public TLittleEndianReads<CFileBuffer> {
public:
    CFileBuffer();
    virtual ~CFileBuffer();
    CFileBuffer(const CFileBuffer&) = delete;
    CFileBuffer& operator=(const CFileBuffer&) = delete;

    int Open(const std::string& path);
    // Reads the bytes as Open reads a file; name is what Name reports (an
    // entry's name). Fails on more than 4 GiB, which no size here can hold.
    int OpenBytes(std::vector<unsigned char> bytes, const std::string& name);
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
    // Copies up to count bytes from offset into out without moving or
    // failing the reader (on a stream of its own for a file); the count copied.
    size_t ReadAt(int64_t offset, char* out, size_t count) const;

private:
    friend class TLittleEndianReads<CFileBuffer>;
    int ReadBytes(void* bytes, size_t count);
    int Fail();

    std::string name;
    // Reads go through stream, over the file or over the bytes.
    std::filebuf file;
    std::vector<unsigned char> bytes;
    std::unique_ptr<std::streambuf> memory;
    std::istream stream;
    uint32_t size = 0;
    std::vector<char> streamBuffer;
};
