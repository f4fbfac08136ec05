#pragma once
#include "PlacementTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace World {

// A map index (WDT) as read: the map's flags, which of its 64 x 64 tiles
// exist, and the global building of a map made of one.
struct Wdt_t {
    uint32_t flags = 0;   // MPHD
    std::array<uint32_t, 64 * 64> tileFlags{};   // MAIN, row (tile Y) by row
    std::string buildingName;                    // MWMO; empty on terrain maps
    std::vector<BuildingPlacement_t> building;   // MODF: at most one on the maps known

    static constexpr uint32_t UsesGlobalBuilding = 0x1;
    static constexpr uint32_t BigAlphaFlag = 0x4;
    static constexpr uint32_t HeightTexturingFlag = 0x80;

    // The tile named "Map_X_Y.adt" exists.
    bool HasTile(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < 64 && y < 64 && (tileFlags[static_cast<size_t>(y) * 64 + x] & 1);
    }
    size_t TileCount() const
    {
        size_t count = 0;
        for (const uint32_t flags : tileFlags)
            count += flags & 1;
        return count;
    }
    // Whether the map's tiles store 8-bit alpha maps of 4096 bytes.
    bool BigAlpha() const { return (flags & (BigAlphaFlag | HeightTexturingFlag)) != 0; }
};

} // namespace World
