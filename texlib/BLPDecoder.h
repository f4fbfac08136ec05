#pragma once
#include <cstdint>

#include "BLP2PNGObject.h"

// Reads the header of a BLP1 or BLP2 texture and decodes its top mip level.
// Every offset and size in the file is checked against the bytes given
// before it is used.
class CBLPDecoder {
public:
    CBLPDecoder(const uint8_t* data, uint32_t size) : data(data), size(size) {}

    // Returns a CBLP2PNGObject result; image is filled only on success.
    int Decode(CBLP2PNGObject::Image_t& image) const;

    // Header layout.
    static const uint32_t Blp1HeaderSize = 156;     // up to the palette or the JPEG header size
    static const uint32_t Blp2HeaderSize = 148;     // up to the palette
    static const uint32_t PaletteSize = 256 * 4;    // BGRA entries
    static const uint32_t MipSlots = 16;

private:
    int DecodeBlp1(CBLP2PNGObject::Image_t& image) const;
    int DecodeBlp2(CBLP2PNGObject::Image_t& image) const;
    int DecodeJPEG(uint32_t alphaBits, CBLP2PNGObject::Image_t& image) const;
    int DecodePalette(uint32_t paletteOffset, uint32_t alphaDepth, CBLP2PNGObject::Image_t& image) const;
    int DecodeDXT(uint32_t alphaDepth, uint32_t alphaType, CBLP2PNGObject::Image_t& image) const;
    int DecodeRaw(uint32_t alphaDepth, CBLP2PNGObject::Image_t& image) const;

    // The top mip level's bytes, when they lie inside the file and hold at
    // least 'needed' bytes.
    int TopLevel(uint32_t slotsAt, uint64_t needed, const uint8_t*& level, uint32_t& levelSize) const;
    uint32_t U32(uint32_t offset) const;

    const uint8_t* data;
    uint32_t size;
};
