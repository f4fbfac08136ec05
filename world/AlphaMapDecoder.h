#pragma once
#include "ByteView.h"

#include <cstdint>
#include <vector>

namespace World {

// Decodes one texture layer's alpha map from a chunk's MCAL into 64 x 64
// bytes (rows first, 0 transparent to 255 opaque). The three stored forms:
// compressed (run lengths; the layer's flag 0x200), 4096 bytes of 8 bits
// (maps whose WDT says so) and 2048 bytes of 4 bits (the rest).
class CAlphaMapDecoder {
public:
    enum class Form { Compressed, Big, Small };

    static Form FormOf(uint32_t layerFlags, bool bigAlpha);

    // Decodes the map starting at offset of mcal; throws CFormatError when
    // the map runs past mcal. fixEdge: 4-bit maps hold 63 x 63 useful values,
    // and the last row and column repeat the ones before (unless the chunk's
    // "do not fix" flag says the map is whole).
    static std::vector<uint8_t> Decode(const CByteView& mcal, size_t offset, Form form, bool fixEdge);
};

} // namespace World
