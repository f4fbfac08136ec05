#include "AlphaMapDecoder.h"

#include "AdtTypes.h"

#include <algorithm>

namespace World {

namespace {

const size_t Side = Terrain::AlphaSide;
const size_t Pixels = Side * Side;

std::vector<uint8_t> Compressed(const CByteView& mcal, size_t offset)
{
    std::vector<uint8_t> out;
    out.reserve(Pixels);
    size_t at = offset;
    while (out.size() < Pixels) {
        if (at >= mcal.Size())
            mcal.Fail(at, "compressed alpha map ends after " + std::to_string(out.size()) + " of 4096 values");
        const uint8_t control = mcal.U8(at++);
        const size_t count = std::min<size_t>(control & 0x7F, Pixels - out.size());
        if (control & 0x80) {   // one value repeated
            const uint8_t value = mcal.U8(at++);
            out.insert(out.end(), count, value);
        } else {                // values copied
            mcal.Need(at, count, "compressed alpha values");
            out.insert(out.end(), mcal.Data() + at, mcal.Data() + at + count);
            at += control & 0x7F;
        }
    }
    return out;
}

} // namespace

CAlphaMapDecoder::Form CAlphaMapDecoder::FormOf(uint32_t layerFlags, bool bigAlpha)
{
    if (layerFlags & AdtLayer_t::CompressedAlpha)
        return Form::Compressed;
    return bigAlpha ? Form::Big : Form::Small;
}

std::vector<uint8_t> CAlphaMapDecoder::Decode(const CByteView& mcal, size_t offset, Form form, bool fixEdge)
{
    if (form == Form::Compressed)
        return Compressed(mcal, offset);
    if (form == Form::Big) {
        mcal.Need(offset, Pixels, "4096-byte alpha map");
        return std::vector<uint8_t>(mcal.Data() + offset, mcal.Data() + offset + Pixels);
    }
    mcal.Need(offset, Pixels / 2, "2048-byte alpha map");
    std::vector<uint8_t> out(Pixels);
    for (size_t i = 0; i < Pixels / 2; ++i) {
        const uint8_t pair = mcal.Data()[offset + i];
        out[i * 2] = static_cast<uint8_t>((pair & 0x0F) * 17);
        out[i * 2 + 1] = static_cast<uint8_t>((pair >> 4) * 17);
    }
    if (fixEdge) {
        for (size_t y = 0; y < Side; ++y)
            out[y * Side + Side - 1] = out[y * Side + Side - 2];
        for (size_t x = 0; x < Side; ++x)
            out[(Side - 1) * Side + x] = out[(Side - 2) * Side + x];
    }
    return out;
}

} // namespace World
