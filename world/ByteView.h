#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace World {

// A bounded window on a file's bytes. Every read checks its range and throws
// CFormatError naming the window (a chunk name) and the file offset where it
// broke; nothing is read outside [data, data + size).
class CByteView {
public:
    CByteView() = default;
    // base: the file offset of data[0]; where: the name used in errors.
    CByteView(const uint8_t* data, size_t size, size_t base, std::string where);

    const uint8_t* Data() const { return data; }
    size_t Size() const { return size; }
    size_t Base() const { return base; }
    const std::string& Where() const { return where; }

    // Throws unless [offset, offset + length) lies inside the window.
    void Need(size_t offset, size_t length, const char* what) const;
    // The part [offset, offset + length) as a window of its own.
    CByteView Part(size_t offset, size_t length, const std::string& name) const;

    uint8_t U8(size_t offset) const;
    uint16_t U16(size_t offset) const;
    int16_t I16(size_t offset) const;
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const;
    float F32(size_t offset) const;
    void Floats(size_t offset, float* out, size_t count) const;

    // Number of records of recordSize bytes the window holds; throws when
    // its size is not a whole number of them.
    size_t Records(size_t recordSize, const char* what) const;
    // The zero-terminated string at offset (to the window's end if unterminated).
    std::string CString(size_t offset) const;
    // Every zero-terminated string with the offset it starts at (empty ones skipped).
    std::vector<std::pair<uint32_t, std::string>> Strings() const;

    [[noreturn]] void Fail(size_t offset, const std::string& message) const;

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t base = 0;
    std::string where;
};

} // namespace World
