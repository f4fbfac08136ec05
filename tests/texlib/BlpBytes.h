#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// Hand-made BLP files for tests: a header with one mip level, so that each
// case states exactly the bytes it decodes.
inline void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Offsets of the first mip level's offset and size in each version.
const size_t Blp1MipOffsetAt = 28, Blp1MipSizeAt = 92;
const size_t Blp2MipOffsetAt = 20, Blp2MipSizeAt = 84;

// palette: up to 256 BGRA entries, 4 bytes each.
inline std::vector<uint8_t> MakeBlp2(uint8_t compression, uint8_t alphaDepth, uint8_t alphaType, uint32_t width,
                                     uint32_t height, const std::vector<uint8_t>& level,
                                     const std::vector<uint8_t>& palette = {})
{
    std::vector<uint8_t> bytes(148 + 1024, 0);
    std::memcpy(bytes.data(), "BLP2", 4);
    PutLe32(bytes, 4, 1);
    bytes[8] = compression;
    bytes[9] = alphaDepth;
    bytes[10] = alphaType;
    bytes[11] = 0;
    PutLe32(bytes, 12, width);
    PutLe32(bytes, 16, height);
    if (!palette.empty())
        std::memcpy(bytes.data() + 148, palette.data(), palette.size() < 1024 ? palette.size() : 1024);
    PutLe32(bytes, Blp2MipOffsetAt, static_cast<uint32_t>(bytes.size()));
    PutLe32(bytes, Blp2MipSizeAt, static_cast<uint32_t>(level.size()));
    bytes.insert(bytes.end(), level.begin(), level.end());
    return bytes;
}

inline std::vector<uint8_t> MakeBlp1Palette(uint32_t alphaBits, uint32_t width, uint32_t height,
                                            const std::vector<uint8_t>& level, const std::vector<uint8_t>& palette)
{
    std::vector<uint8_t> bytes(156 + 1024, 0);
    std::memcpy(bytes.data(), "BLP1", 4);
    PutLe32(bytes, 4, 1);
    PutLe32(bytes, 8, alphaBits);
    PutLe32(bytes, 12, width);
    PutLe32(bytes, 16, height);
    PutLe32(bytes, 20, alphaBits ? 4 : 5);
    if (!palette.empty())
        std::memcpy(bytes.data() + 156, palette.data(), palette.size() < 1024 ? palette.size() : 1024);
    PutLe32(bytes, Blp1MipOffsetAt, static_cast<uint32_t>(bytes.size()));
    PutLe32(bytes, Blp1MipSizeAt, static_cast<uint32_t>(level.size()));
    bytes.insert(bytes.end(), level.begin(), level.end());
    return bytes;
}
