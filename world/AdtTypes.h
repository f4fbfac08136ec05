#pragma once
#include "PlacementTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace World {

// A terrain tile (ADT version 18, one file) as read.

// Sizes in yards: a map is 64 x 64 tiles, a tile 16 x 16 chunks, a chunk
// 8 x 8 quads.
namespace Terrain {
const float TileSize = 1600.0f / 3.0f;
const float ChunkSize = TileSize / 16.0f;
const float UnitSize = ChunkSize / 8.0f;
const int ChunksPerSide = 16;
const int HeightCount = 145;   // 9 x 9 outer and 8 x 8 inner vertices
const int AlphaSide = 64;
} // namespace Terrain

struct AdtLayer_t {
    uint32_t texture = 0;      // index into the tile's texture names
    uint32_t flags = 0;
    uint32_t alphaOffset = 0;  // into the chunk's MCAL
    int32_t effect = -1;
    // 64 x 64 bytes, rows first, when the layer has an alpha map (not the
    // first layer, flag 0x100); empty otherwise.
    std::vector<uint8_t> alpha;

    static constexpr uint32_t UsesAlphaMap = 0x100;
    static constexpr uint32_t CompressedAlpha = 0x200;
};

// A chunk's liquid as a flat surface: from MH2O (its first instance) or MCLQ.
struct AdtLiquid_t {
    bool present = false;
    uint16_t type = 0;         // MH2O's liquid type, or MCNK's flag bits for MCLQ
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
};

struct AdtChunk_t {
    uint32_t flags = 0;
    uint32_t indexX = 0;       // column in the tile, 0..15
    uint32_t indexY = 0;       // row, 0..15
    uint32_t areaId = 0;
    uint16_t holes = 0;        // 4 x 4 bits, each hiding 2 x 2 quads
    // Position as stored: world X (north), world Y (west), base height.
    std::array<float, 3> position{};
    bool hasHeights = false;
    // Heights above the base, 17 rows alternating 9 outer and 8 inner values.
    std::array<float, Terrain::HeightCount> heights{};
    bool hasNormals = false;
    std::array<float, Terrain::HeightCount * 3> normals{};   // world X, Y, Z; unit
    std::vector<AdtLayer_t> layers;
    AdtLiquid_t liquid;

    static constexpr uint32_t DoNotFixAlphaMap = 0x8000;
    static constexpr uint32_t LiquidFlags = 0x4 | 0x8 | 0x10 | 0x20;   // river, ocean, magma, slime

    // Whether the quad (0..7, 0..7) is a hole.
    bool IsHole(int quadX, int quadY) const { return (holes >> ((quadY / 2) * 4 + quadX / 2)) & 1; }
};

struct AdtCellIndex_t {
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct Adt_t {
    uint32_t headerFlags = 0;
    std::vector<AdtCellIndex_t> cellIndex;   // MCIN, 256 entries when present
    std::vector<std::string> textures;
    std::vector<std::string> models;         // MMDX by MMID
    std::vector<std::string> buildings;      // MWMO by MWID
    std::vector<ModelPlacement_t> modelPlacements;
    std::vector<BuildingPlacement_t> buildingPlacements;
    // 256 chunks, row by row (index indexY * 16 + indexX).
    std::vector<AdtChunk_t> chunks;

    const AdtChunk_t& Chunk(int x, int y) const { return chunks[static_cast<size_t>(y) * 16 + x]; }
};

// What the tile's map says about reading its alpha maps (the WDT's MPHD flags).
struct AdtReadOptions_t {
    // 4096-byte 8-bit uncompressed maps instead of 2048-byte 4-bit ones
    // (MPHD flags 0x4 or 0x80).
    bool bigAlpha = false;
};

} // namespace World
