#pragma once
#include "AdtTypes.h"
#include "WorldTextures.h"

#include <string>
#include <vector>

// Bakes a chunk's texture layers into one picture: each layer's texture
// repeated LayerRepeats times across the chunk, laid over the ones below by
// its alpha map. Interchange materials hold one base colour texture, so a
// baked picture is what every importer shows as the game does; the layers
// and alpha maps themselves go out as separate pictures with --maps.
class CTerrainBaker {
public:
    static constexpr int Side = 256;           // pixels a side
    static constexpr int LayerRepeats = 8;     // as the client tiles a layer across a chunk

    // RGBA pixels, Side x Side, north at the top; empty when none of the
    // chunk's layer textures can be read.
    static std::vector<uint8_t> Bake(const World::AdtChunk_t& chunk, const std::vector<std::string>& textureNames,
                                     CWorldTextures& textures);
};
