#include "DXTDecoder.h"

#include <cstring>

namespace {

inline uint32_t Le16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

inline uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | (Le16(p + 2) << 16);
}

// Widens a 5:6:5 colour by repeating the top bits into the low ones, so
// that full intensity stays 255.
inline void Expand565(uint32_t c, uint8_t* rgb)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// The colour half of every format. DXT3 and DXT5 always use the
// four-colour mode; only DXT1 switches on the order of the two end colours.
void DecodeColours(const uint8_t* block, bool dxt1, bool oneBitAlpha, uint8_t* out)
{
    uint8_t palette[4][4];
    const uint32_t c0 = Le16(block), c1 = Le16(block + 2);
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    if (!dxt1 || c0 > c1) {
        for (int k = 0; k < 3; ++k) {
            palette[2][k] = static_cast<uint8_t>((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = static_cast<uint8_t>((palette[0][k] + 2 * palette[1][k]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    } else {
        for (int k = 0; k < 3; ++k) {
            palette[2][k] = static_cast<uint8_t>((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = oneBitAlpha ? 0 : 255;
    }
    const uint32_t indexes = Le32(block + 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(out + 4 * i, palette[(indexes >> (2 * i)) & 3], 4);
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t* out)
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        out[4 * i + 3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t* out)
{
    uint32_t values[8];
    values[0] = block[0];
    values[1] = block[1];
    if (values[0] > values[1]) {
        for (uint32_t k = 1; k < 7; ++k)
            values[k + 1] = ((7 - k) * values[0] + k * values[1]) / 7;
    } else {
        for (uint32_t k = 1; k < 5; ++k)
            values[k + 1] = ((5 - k) * values[0] + k * values[1]) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    uint64_t indexes = 0;
    for (int k = 0; k < 6; ++k)
        indexes |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
        out[4 * i + 3] = static_cast<uint8_t>(values[(indexes >> (3 * i)) & 7]);
}

} // namespace

uint32_t CDXTDecoder::BlockBytes(Format format)
{
    return format == DXT1 ? 8 : 16;
}

uint64_t CDXTDecoder::DataSize(Format format, uint32_t width, uint32_t height)
{
    const uint64_t blocksWide = (static_cast<uint64_t>(width) + 3) / 4;
    const uint64_t blocksHigh = (static_cast<uint64_t>(height) + 3) / 4;
    return blocksWide * blocksHigh * BlockBytes(format);
}

void CDXTDecoder::DecodeBlock(Format format, const uint8_t* block, bool oneBitAlpha, uint8_t* out)
{
    switch (format) {
    case DXT1:
        DecodeColours(block, true, oneBitAlpha, out);
        break;
    case DXT3:
        DecodeColours(block + 8, false, false, out);
        DecodeExplicitAlpha(block, out);
        break;
    case DXT5:
        DecodeColours(block + 8, false, false, out);
        DecodeInterpolatedAlpha(block, out);
        break;
    }
}

void CDXTDecoder::Decode(Format format, const uint8_t* data, uint32_t width, uint32_t height, bool oneBitAlpha,
                         uint8_t* rgba)
{
    const uint32_t step = BlockBytes(format);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    uint8_t pixels[64];
    for (uint32_t by = 0; by < height; by += 4) {
        const uint32_t rows = height - by < 4 ? height - by : 4;
        for (uint32_t bx = 0; bx < width; bx += 4, data += step) {
            DecodeBlock(format, data, oneBitAlpha, pixels);
            const uint32_t columns = width - bx < 4 ? width - bx : 4;
            for (uint32_t y = 0; y < rows; ++y)
                std::memcpy(rgba + (by + y) * rowBytes + static_cast<size_t>(bx) * 4, pixels + 16 * y, columns * 4);
        }
    }
}
