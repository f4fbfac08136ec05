#pragma once
#include <cstdint>

// Decodes DXT1, DXT3 and DXT5 (S3TC) block data into RGBA pixels.
class CDXTDecoder {
public:
    enum Format { DXT1, DXT3, DXT5 };

    // Bytes of one 4 x 4 block, and of a whole picture of the given size
    // (partial blocks at the right and bottom edges count whole).
    static uint32_t BlockBytes(Format format);
    static uint64_t DataSize(Format format, uint32_t width, uint32_t height);

    // Decodes one block into 16 RGBA pixels (64 bytes, row by row). For DXT1,
    // oneBitAlpha makes the fourth colour of the three-colour mode
    // transparent black; without it that colour is opaque black.
    static void DecodeBlock(Format format, const uint8_t* block, bool oneBitAlpha, uint8_t* out);

    // Decodes a picture; data must hold DataSize(format, width, height)
    // bytes and rgba width * height * 4.
    static void Decode(Format format, const uint8_t* data, uint32_t width, uint32_t height, bool oneBitAlpha,
                       uint8_t* rgba);
};
