#include "ByteView.h"

#include "FormatError.h"

#include <cstdio>
#include <cstring>

namespace World {

CByteView::CByteView(const uint8_t* data, size_t size, size_t base, std::string where)
    : data(data), size(data ? size : 0), base(base), where(std::move(where))
{
}

void CByteView::Fail(size_t offset, const std::string& message) const
{
    char at[32];
    std::snprintf(at, sizeof at, "0x%zx", base + offset);
    throw CFormatError(where + " at offset " + at + ": " + message);
}

void CByteView::Need(size_t offset, size_t length, const char* what) const
{
    if (offset > size || length > size - offset)
        Fail(offset, std::string(what) + " past the end (" + std::to_string(length) + " bytes wanted, " +
                         std::to_string(offset > size ? 0 : size - offset) + " there)");
}

CByteView CByteView::Part(size_t offset, size_t length, const std::string& name) const
{
    Need(offset, length, name.c_str());
    return CByteView(data + offset, length, base + offset, name);
}

uint8_t CByteView::U8(size_t offset) const
{
    Need(offset, 1, "byte");
    return data[offset];
}

uint16_t CByteView::U16(size_t offset) const
{
    Need(offset, 2, "16-bit value");
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

int16_t CByteView::I16(size_t offset) const
{
    return static_cast<int16_t>(U16(offset));
}

uint32_t CByteView::U32(size_t offset) const
{
    Need(offset, 4, "32-bit value");
    return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16 |
           uint32_t(data[offset + 3]) << 24;
}

int32_t CByteView::I32(size_t offset) const
{
    return static_cast<int32_t>(U32(offset));
}

float CByteView::F32(size_t offset) const
{
    const uint32_t bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void CByteView::Floats(size_t offset, float* out, size_t count) const
{
    if (count > size / 4)
        Fail(offset, std::to_string(count) + " floats past the end");
    Need(offset, count * 4, "floats");
    for (size_t i = 0; i < count; ++i)
        out[i] = F32(offset + i * 4);
}

size_t CByteView::Records(size_t recordSize, const char* what) const
{
    if (size % recordSize != 0)
        Fail(0, std::to_string(size) + " bytes is not a whole number of " + what + " (" +
                    std::to_string(recordSize) + " bytes each)");
    return size / recordSize;
}

std::string CByteView::CString(size_t offset) const
{
    if (offset >= size)
        Fail(offset, "string offset " + std::to_string(offset) + " past the end");
    const void* end = std::memchr(data + offset, 0, size - offset);
    const size_t length = end ? static_cast<const uint8_t*>(end) - (data + offset) : size - offset;
    return std::string(reinterpret_cast<const char*>(data + offset), length);
}

std::vector<std::pair<uint32_t, std::string>> CByteView::Strings() const
{
    std::vector<std::pair<uint32_t, std::string>> strings;
    size_t offset = 0;
    while (offset < size) {
        std::string text = CString(offset);
        const size_t next = offset + text.size() + 1;
        if (!text.empty())
            strings.emplace_back(static_cast<uint32_t>(offset), std::move(text));
        offset = next;
    }
    return strings;
}

} // namespace World
