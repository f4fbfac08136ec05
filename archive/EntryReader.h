#pragma once
#include <cstddef>
#include <cstdint>

// One open archive entry read at any offset, without reading what comes
// before: the archive library decodes only the sectors a read touches. Made
// by CVellumObject::OpenReader; it must not outlive that object's archive.
class CEntryReader {
public:
    explicit CEntryReader(void* file);
    ~CEntryReader();
    CEntryReader(const CEntryReader&) = delete;
    CEntryReader& operator=(const CEntryReader&) = delete;

    uint64_t Size() const { return size; }
    // Copies up to length bytes from offset into out; the count read (0 at or
    // past the end), or -1 when the entry's data cannot be read there.
    long long Read(void* out, size_t length, uint64_t offset);

private:
    void* file;
    uint64_t size = 0;
    uint64_t position = 0;   // where the archive library's file pointer is
};
