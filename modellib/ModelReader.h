#pragma once
#include <array>
#include <cstring>
#include <cstdint>
#include <string>

#include "LittleEndianReads.h"
#include "ModelTypes.h"

// Typed little-endian reads and absolute positioning over one model or skin
// file; the parsers read through it so that any byte source can feed them.
// Results: 0, -12 (positioning or size refused), -13 (short read).
class CModelReader : public TLittleEndianReads<CModelReader> {
public:
    virtual ~CModelReader();

    virtual int Seek(uint32_t offset) = 0;
    virtual int GetSize(uint32_t& size) = 0;
    // Reads exactly length bytes; on a short read copies what there was,
    // moves past it and returns -13.
    virtual int Read(void* buffer, uint32_t length) = 0;

    // A failed typed read leaves value unchanged.
    using TLittleEndianReads::Read;
    // Components stop at the first failed read.
    int Read(vec3d& value);
    int Read(vec2d& value);
    template <size_t N>
    int Read(std::array<uint8_t, N>& block)
    {
        std::array<uint8_t, N> bytes{};
        const int result = Read(bytes.data(), static_cast<uint32_t>(N));
        if (result == 0)
            block = bytes;
        return result;
    }

    // Bytes up to the first zero byte (not stored). -13 when the file ends
    // first; text then holds what was read.
    int ReadString(std::string& text);

private:
    friend class TLittleEndianReads<CModelReader>;
    int ReadBytes(void* buffer, size_t length) { return Read(buffer, static_cast<uint32_t>(length)); }
};
