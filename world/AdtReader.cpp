#include "AdtReader.h"

#include "AlphaMapDecoder.h"
#include "ChunkList.h"
#include "FormatError.h"
#include "PlacementRecords.h"

namespace World {

namespace {

const uint32_t AdtVersion = 18;
const size_t ChunkHeaderSize = 128;
const uint32_t MaxLayers = 4;
const uint32_t MaxLiquidLayers = 32;

std::string ChunkName(const char* tag, size_t index)
{
    return std::string(tag) + " " + std::to_string(index);
}

// Names referred to through an offset table (MMDX by MMID, MWMO by MWID).
std::vector<std::string> IndexedNames(const CChunkList& chunks, const char* blockTag, const char* indexTag)
{
    std::vector<std::string> names;
    const CChunkList::Chunk_t* index = chunks.Find(indexTag);
    if (!index)
        return names;
    const CByteView block = chunks.Find(blockTag) ? chunks.Find(blockTag)->data : CByteView(nullptr, 0, 0, blockTag);
    const size_t count = index->data.Records(4, "name offsets");
    for (size_t i = 0; i < count; ++i) {
        const uint32_t offset = index->data.U32(i * 4);
        if (offset >= block.Size())
            index->data.Fail(i * 4, "name offset " + std::to_string(offset) + " past the " +
                                        std::to_string(block.Size()) + " bytes of " + blockTag);
        names.push_back(block.CString(offset));
    }
    return names;
}

const std::string& NameByIndex(const std::vector<std::string>& names, uint32_t index, const CByteView& where,
                               const char* list)
{
    if (index >= names.size())
        where.Fail(0, "name index " + std::to_string(index) + " past the " + std::to_string(names.size()) +
                          " names of " + list);
    return names[index];
}

void ReadPlacements(const CChunkList& chunks, Adt_t& adt)
{
    if (const CChunkList::Chunk_t* mddf = chunks.Find("MDDF")) {
        const size_t count = mddf->data.Records(PlacementRecords::ModelSize, "model placements");
        for (size_t i = 0; i < count; ++i) {
            const CByteView p = mddf->data.Part(i * PlacementRecords::ModelSize, PlacementRecords::ModelSize, ChunkName("MDDF entry", i));
            ModelPlacement_t placement = PlacementRecords::Model(p);
            placement.model = NameByIndex(adt.models, placement.nameIndex, p, "MMID");
            adt.modelPlacements.push_back(std::move(placement));
        }
    }
    if (const CChunkList::Chunk_t* modf = chunks.Find("MODF")) {
        const size_t count = modf->data.Records(PlacementRecords::BuildingSize, "building placements");
        for (size_t i = 0; i < count; ++i) {
            const CByteView p = modf->data.Part(i * PlacementRecords::BuildingSize, PlacementRecords::BuildingSize, ChunkName("MODF entry", i));
            BuildingPlacement_t placement = PlacementRecords::Building(p);
            placement.model = NameByIndex(adt.buildings, placement.nameIndex, p, "MWID");
            adt.buildingPlacements.push_back(std::move(placement));
        }
    }
}

// The sub-chunk an MCNK header offset points to (offsets count from the
// MCNK's own header, 8 bytes before its data); nullptr-like empty tag when
// the offset is 0.
CChunkList::Chunk_t SubChunk(const CByteView& mcnk, uint32_t offset, const char* tag)
{
    if (offset == 0)
        return {};
    if (offset < 8 + ChunkHeaderSize)
        mcnk.Fail(0, std::string(tag) + " offset " + std::to_string(offset) + " points into the MCNK header");
    CChunkList::Chunk_t chunk = CChunkList::At(mcnk, offset - 8);
    if (chunk.tag != tag)
        mcnk.Fail(offset - 8, std::string(tag) + " expected, " + chunk.tag + " found");
    chunk.data = CByteView(chunk.data.Data(), chunk.data.Size(), chunk.data.Base(), mcnk.Where() + " " + tag);
    return chunk;
}

void ReadLayers(const CByteView& mcnk, AdtChunk_t& chunk, uint32_t layerCount, uint32_t layerOffset,
                uint32_t alphaOffset, const AdtReadOptions_t& options)
{
    if (layerCount > MaxLayers)
        mcnk.Fail(0x0C, std::to_string(layerCount) + " texture layers (at most " + std::to_string(MaxLayers) + ")");
    if (layerCount == 0)
        return;
    const CChunkList::Chunk_t mcly = SubChunk(mcnk, layerOffset, "MCLY");
    if (mcly.tag.empty())
        mcnk.Fail(0x1C, std::to_string(layerCount) + " texture layers but no MCLY");
    mcly.data.Need(0, size_t(layerCount) * 16, "texture layers");
    CChunkList::Chunk_t mcal;
    for (uint32_t i = 0; i < layerCount; ++i) {
        AdtLayer_t layer;
        layer.texture = mcly.data.U32(i * 16);
        layer.flags = mcly.data.U32(i * 16 + 4);
        layer.alphaOffset = mcly.data.U32(i * 16 + 8);
        layer.effect = mcly.data.I32(i * 16 + 12);
        if (i > 0 && (layer.flags & AdtLayer_t::UsesAlphaMap)) {
            if (mcal.tag.empty()) {
                mcal = SubChunk(mcnk, alphaOffset, "MCAL");
                if (mcal.tag.empty())
                    mcnk.Fail(0x24, "layer " + std::to_string(i) + " has an alpha map but the chunk has no MCAL");
            }
            const CByteView named(mcal.data.Data(), mcal.data.Size(), mcal.data.Base(),
                                  mcal.data.Where() + " (layer " + std::to_string(i) + ")");
            layer.alpha = CAlphaMapDecoder::Decode(named, layer.alphaOffset,
                                                   CAlphaMapDecoder::FormOf(layer.flags, options.bigAlpha),
                                                   !(chunk.flags & AdtChunk_t::DoNotFixAlphaMap));
        }
        chunk.layers.push_back(std::move(layer));
    }
}

AdtChunk_t ReadChunk(const CByteView& mcnk, const AdtReadOptions_t& options)
{
    mcnk.Need(0, ChunkHeaderSize, "MCNK header");
    AdtChunk_t chunk;
    chunk.flags = mcnk.U32(0x00);
    chunk.indexX = mcnk.U32(0x04);
    chunk.indexY = mcnk.U32(0x08);
    if (chunk.indexX >= 16 || chunk.indexY >= 16)
        mcnk.Fail(0x04, "chunk index " + std::to_string(chunk.indexX) + ", " + std::to_string(chunk.indexY) +
                            " outside the 16 x 16 chunks of a tile");
    const uint32_t layerCount = mcnk.U32(0x0C);
    chunk.areaId = mcnk.U32(0x34);
    chunk.holes = mcnk.U16(0x3C);
    mcnk.Floats(0x68, chunk.position.data(), 3);

    const CChunkList::Chunk_t mcvt = SubChunk(mcnk, mcnk.U32(0x14), "MCVT");
    if (!mcvt.tag.empty()) {
        mcvt.data.Floats(0, chunk.heights.data(), chunk.heights.size());
        chunk.hasHeights = true;
    }
    const CChunkList::Chunk_t mcnr = SubChunk(mcnk, mcnk.U32(0x18), "MCNR");
    if (!mcnr.tag.empty()) {
        mcnr.data.Need(0, chunk.normals.size(), "normals");
        for (size_t i = 0; i < chunk.normals.size(); ++i)
            chunk.normals[i] = static_cast<int8_t>(mcnr.data.Data()[i]) / 127.0f;
        chunk.hasNormals = true;
    }
    ReadLayers(mcnk, chunk, layerCount, mcnk.U32(0x1C), mcnk.U32(0x24), options);

    // MCLQ's own size field is not kept up to date; the header's size is
    // the one to trust, and the two heights open it.
    const uint32_t liquidOffset = mcnk.U32(0x60), liquidSize = mcnk.U32(0x64);
    if ((chunk.flags & AdtChunk_t::LiquidFlags) && liquidOffset != 0 && liquidSize > 16) {
        if (liquidOffset < 8 + ChunkHeaderSize)
            mcnk.Fail(0x60, "MCLQ offset " + std::to_string(liquidOffset) + " points into the MCNK header");
        const CByteView mclq = mcnk.Part(liquidOffset - 8, liquidSize, mcnk.Where() + " MCLQ");
        chunk.liquid.present = true;
        chunk.liquid.type = static_cast<uint16_t>(chunk.flags & AdtChunk_t::LiquidFlags);
        chunk.liquid.minHeight = mclq.F32(8);
        chunk.liquid.maxHeight = mclq.F32(12);
    }
    return chunk;
}

void ReadWater(const CByteView& mh2o, Adt_t& adt)
{
    mh2o.Need(0, 256 * 12, "liquid chunk table");
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t instances = mh2o.U32(i * 12);
        const uint32_t layers = mh2o.U32(i * 12 + 4);
        if (layers == 0)
            continue;
        if (layers > MaxLiquidLayers)
            mh2o.Fail(i * 12 + 4, std::to_string(layers) + " liquid layers in chunk " + std::to_string(i));
        const CByteView first = mh2o.Part(instances, 24, "MH2O instance of chunk " + std::to_string(i));
        AdtLiquid_t& liquid = adt.chunks[i].liquid;
        liquid.present = true;
        liquid.type = first.U16(0);
        liquid.minHeight = first.F32(4);
        liquid.maxHeight = first.F32(8);
    }
}

} // namespace

Result<Adt_t> CAdtReader::Read(const uint8_t* data, size_t size, const AdtReadOptions_t& options)
{
    try {
        const CChunkList chunks(CByteView(data, size, 0, "ADT"));
        CChunkList::RequireVersion(chunks, AdtVersion, "ADT");
        Adt_t adt;
        adt.headerFlags = chunks.Require("MHDR").data.U32(0);
        if (const CChunkList::Chunk_t* mcin = chunks.Find("MCIN")) {
            if (mcin->data.Records(16, "chunk index entries") != 256)
                mcin->data.Fail(0, std::to_string(mcin->data.Size() / 16) + " chunk index entries, 256 expected");
            for (size_t i = 0; i < 256; ++i)
                adt.cellIndex.push_back({mcin->data.U32(i * 16), mcin->data.U32(i * 16 + 4)});
        }
        if (const CChunkList::Chunk_t* mtex = chunks.Find("MTEX"))
            for (auto& entry : mtex->data.Strings())
                adt.textures.push_back(std::move(entry.second));
        adt.models = IndexedNames(chunks, "MMDX", "MMID");
        adt.buildings = IndexedNames(chunks, "MWMO", "MWID");
        ReadPlacements(chunks, adt);

        const std::vector<const CChunkList::Chunk_t*> mcnks = chunks.All("MCNK");
        if (mcnks.size() != 256)
            throw CFormatError("ADT: " + std::to_string(mcnks.size()) + " MCNK chunks, 256 expected");
        adt.chunks.resize(256);
        std::vector<bool> seen(256, false);
        for (size_t i = 0; i < 256; ++i) {
            const CByteView& view = mcnks[i]->data;
            const CByteView named(view.Data(), view.Size(), view.Base(), ChunkName("MCNK", i));
            AdtChunk_t chunk = ReadChunk(named, options);
            const size_t slot = chunk.indexY * 16 + chunk.indexX;
            if (seen[slot])
                named.Fail(0x04, "a second chunk at " + std::to_string(chunk.indexX) + ", " + std::to_string(chunk.indexY));
            seen[slot] = true;
            adt.chunks[slot] = std::move(chunk);
        }
        if (const CChunkList::Chunk_t* mh2o = chunks.Find("MH2O"); mh2o && mh2o->data.Size() > 0)
            ReadWater(mh2o->data, adt);
        return Result<Adt_t>::Success(std::move(adt));
    } catch (const CFormatError& e) {
        return Result<Adt_t>::Failure(e.what());
    }
}

} // namespace World
