#include "BLPDecoder.h"
#include "DXTDecoder.h"
#include "JPEGDecoder.h"

#include <cstring>
#include <vector>

namespace {

typedef CBLP2PNGObject Blp;

// Alpha depths of the palette encodings: the alpha plane follows the indexes.
uint64_t AlphaPlaneBytes(uint32_t depth, uint64_t pixels)
{
    switch (depth) {
    case 1:
        return (pixels + 7) / 8;
    case 4:
        return (pixels + 1) / 2;
    case 8:
        return pixels;
    default:
        return 0;
    }
}

uint8_t AlphaAt(const uint8_t* plane, uint32_t depth, uint64_t i)
{
    switch (depth) {
    case 1:
        return ((plane[i / 8] >> (i % 8)) & 1) ? 255 : 0;
    case 4:
        return static_cast<uint8_t>(((plane[i / 2] >> (4 * (i % 2))) & 15) * 17);
    case 8:
        return plane[i];
    default:
        return 255;
    }
}

} // namespace

uint32_t CBLPDecoder::U32(uint32_t offset) const
{
    // Callers have checked offset + 4 <= size.
    const uint8_t* p = data + offset;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int CBLPDecoder::Decode(CBLP2PNGObject::Image_t& image) const
{
    if (!data || size < 4)
        return Blp::ErrorNotBLP;
    if (std::memcmp(data, "BLP1", 4) == 0)
        return DecodeBlp1(image);
    if (std::memcmp(data, "BLP2", 4) == 0)
        return DecodeBlp2(image);
    return Blp::ErrorNotBLP;
}

int CBLPDecoder::TopLevel(uint32_t slotsAt, uint64_t needed, const uint8_t*& level, uint32_t& levelSize) const
{
    const uint64_t offset = U32(slotsAt);
    const uint64_t length = U32(slotsAt + 4 * MipSlots);
    if (offset > size || length > size - offset || length < needed)
        return Blp::ErrorTruncated;
    level = data + offset;
    levelSize = static_cast<uint32_t>(length);
    return Blp::Success;
}

int CBLPDecoder::DecodeBlp1(CBLP2PNGObject::Image_t& image) const
{
    if (size < Blp1HeaderSize)
        return Blp::ErrorTruncated;
    const uint32_t compression = U32(4);
    const uint32_t alphaBits = U32(8);
    image.width = U32(12);
    image.height = U32(16);
    if (image.width == 0 || image.height == 0 || image.width > Blp::MaxDimension ||
        image.height > Blp::MaxDimension)
        return Blp::ErrorDimensions;
    switch (compression) {
    case 0:
        return DecodeJPEG(alphaBits, image);
    case 1:
        // Only these two depths occur in palette textures of this version.
        if (alphaBits != 0 && alphaBits != 8)
            return Blp::ErrorUnsupported;
        return DecodePalette(Blp1HeaderSize, alphaBits, image);
    default:
        return Blp::ErrorUnsupported;
    }
}

int CBLPDecoder::DecodeBlp2(CBLP2PNGObject::Image_t& image) const
{
    if (size < Blp2HeaderSize)
        return Blp::ErrorTruncated;
    // The first field is 1 in every texture of the client; 0 would be JPEG
    // content, which this version never holds.
    if (U32(4) != 1)
        return Blp::ErrorUnsupported;
    const uint32_t compression = data[8];
    const uint32_t alphaDepth = data[9];
    const uint32_t alphaType = data[10];
    image.width = U32(12);
    image.height = U32(16);
    if (image.width == 0 || image.height == 0 || image.width > Blp::MaxDimension ||
        image.height > Blp::MaxDimension)
        return Blp::ErrorDimensions;
    switch (compression) {
    case 1:
        if (alphaDepth != 0 && alphaDepth != 1 && alphaDepth != 4 && alphaDepth != 8)
            return Blp::ErrorUnsupported;
        return DecodePalette(Blp2HeaderSize, alphaDepth, image);
    case 2:
        return DecodeDXT(alphaDepth, alphaType, image);
    case 3:
        return DecodeRaw(alphaDepth, image);
    default:
        return Blp::ErrorUnsupported;
    }
}

int CBLPDecoder::DecodeJPEG(uint32_t alphaBits, CBLP2PNGObject::Image_t& image) const
{
    // The JPEG header shared by all levels follows the fixed header; each
    // level holds the rest of its stream.
    if (size < Blp1HeaderSize + 4)
        return Blp::ErrorTruncated;
    const uint32_t headerSize = U32(Blp1HeaderSize);
    if (headerSize > size - (Blp1HeaderSize + 4))
        return Blp::ErrorTruncated;
    const uint8_t* level = nullptr;
    uint32_t levelSize = 0;
    const int found = TopLevel(28, 1, level, levelSize);
    if (found != Blp::Success)
        return found;
    std::vector<uint8_t> stream;
    stream.reserve(static_cast<size_t>(headerSize) + levelSize);
    stream.insert(stream.end(), data + Blp1HeaderSize + 4, data + Blp1HeaderSize + 4 + headerSize);
    stream.insert(stream.end(), level, level + levelSize);
    image.hasAlpha = alphaBits != 0;
    return CJPEGDecoder::Decode(stream.data(), stream.size(), image.width, image.height, image.hasAlpha, image.rgba);
}

int CBLPDecoder::DecodePalette(uint32_t paletteOffset, uint32_t alphaDepth, CBLP2PNGObject::Image_t& image) const
{
    // Indexes are bytes, so a palette that is all there covers every index.
    if (size < paletteOffset + PaletteSize)
        return Blp::ErrorTruncated;
    const uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
    const uint8_t* level = nullptr;
    uint32_t levelSize = 0;
    const int found = TopLevel(paletteOffset == Blp1HeaderSize ? 28 : 20, pixels + AlphaPlaneBytes(alphaDepth, pixels),
                               level, levelSize);
    if (found != Blp::Success)
        return found;

    // The palette's own alpha is not used; alpha comes from the alpha plane.
    uint8_t palette[256][4];
    for (int i = 0; i < 256; ++i) {
        const uint8_t* entry = data + paletteOffset + 4 * i;
        palette[i][0] = entry[2];
        palette[i][1] = entry[1];
        palette[i][2] = entry[0];
        palette[i][3] = 255;
    }
    image.hasAlpha = alphaDepth != 0;
    image.rgba.resize(pixels * 4);
    uint8_t* out = image.rgba.data();
    const uint8_t* alphaPlane = level + pixels;
    if (alphaDepth == 0) {
        for (uint64_t i = 0; i < pixels; ++i, out += 4)
            std::memcpy(out, palette[level[i]], 4);
    } else if (alphaDepth == 8) {
        for (uint64_t i = 0; i < pixels; ++i, out += 4) {
            std::memcpy(out, palette[level[i]], 3);
            out[3] = alphaPlane[i];
        }
    } else {
        for (uint64_t i = 0; i < pixels; ++i, out += 4) {
            std::memcpy(out, palette[level[i]], 3);
            out[3] = AlphaAt(alphaPlane, alphaDepth, i);
        }
    }
    return Blp::Success;
}

int CBLPDecoder::DecodeDXT(uint32_t alphaDepth, uint32_t alphaType, CBLP2PNGObject::Image_t& image) const
{
    CDXTDecoder::Format format;
    switch (alphaType) {
    case 0:
        format = CDXTDecoder::DXT1;
        break;
    case 1:
        format = CDXTDecoder::DXT3;
        break;
    case 7:
        format = CDXTDecoder::DXT5;
        break;
    default:
        return Blp::ErrorUnsupported;
    }
    const uint8_t* level = nullptr;
    uint32_t levelSize = 0;
    const int found = TopLevel(20, CDXTDecoder::DataSize(format, image.width, image.height), level, levelSize);
    if (found != Blp::Success)
        return found;
    image.hasAlpha = alphaDepth != 0;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    CDXTDecoder::Decode(format, level, image.width, image.height, image.hasAlpha, image.rgba.data());
    if (!image.hasAlpha)
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
    return Blp::Success;
}

int CBLPDecoder::DecodeRaw(uint32_t alphaDepth, CBLP2PNGObject::Image_t& image) const
{
    const uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
    const uint8_t* level = nullptr;
    uint32_t levelSize = 0;
    const int found = TopLevel(20, pixels * 4, level, levelSize);
    if (found != Blp::Success)
        return found;
    image.hasAlpha = alphaDepth != 0;
    image.rgba.resize(pixels * 4);
    uint8_t* out = image.rgba.data();
    for (uint64_t i = 0; i < pixels; ++i, out += 4, level += 4) {
        out[0] = level[2];
        out[1] = level[1];
        out[2] = level[0];
        out[3] = image.hasAlpha ? level[3] : 255;
    }
    return Blp::Success;
}
