#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The typed reads of a little-endian file format, for a reader that can
// read a number of bytes (Reader::ReadBytes(void*, size_t), 0 when all came).
// Values are copied as stored: the formats are little-endian, as is every
// machine the programs build for. A failed read leaves the value unchanged
// and gives ReadBytes's result.
template <class Reader>
class TLittleEndianReads {
public:
    int Read(float& value) { return Value(value); }
    int Read(int32_t& value) { return Value(value); }
    int Read(uint32_t& value) { return Value(value); }
    int Read(int16_t& value) { return Value(value); }
    int Read(uint16_t& value) { return Value(value); }
    int Read(int8_t& value) { return Value(value); }
    int Read(uint8_t& value) { return Value(value); }

protected:
    ~TLittleEndianReads() = default;

private:
    template <typename T>
    int Value(T& value)
    {
        unsigned char bytes[sizeof(T)];
        const int result = static_cast<Reader*>(this)->ReadBytes(bytes, sizeof(T));
        if (result == 0)
            std::memcpy(&value, bytes, sizeof(T));
        return result;
    }
};
