/*
 * Paints a chunk's layers in order into one RGBA buffer by nearest-pixel sampling. The buffer is
 * made only once a readable texture turns up, so an empty result tells AddTile to use its plain
 * terrain material. A layer whose texture is out of range or unreadable is skipped, and the next
 * one drawn becomes the base.
 */
#include "TerrainBaker.h"

std::vector<uint8_t> CTerrainBaker::Bake(const World::AdtChunk_t& chunk, const std::vector<std::string>& textureNames,
                                         CWorldTextures& textures)
{
    std::vector<uint8_t> rgba;
    for (size_t l = 0; l < chunk.layers.size(); ++l) {
        const World::AdtLayer_t& layer = chunk.layers[l];
        if (layer.texture >= textureNames.size())
            continue;
        const CBLP2PNGObject::Image_t* texture = textures.Pixels(textureNames[layer.texture]);
        if (!texture || texture->width == 0 || texture->height == 0)
            continue;
        if (rgba.empty())
            rgba.assign(static_cast<size_t>(Side) * Side * 4, 0);
        const bool hasAlpha = l > 0 && layer.alpha.size() == static_cast<size_t>(World::Terrain::AlphaSide) *
                                                                World::Terrain::AlphaSide;
        for (int y = 0; y < Side; ++y) {
            // Wraps the repeats: for a texture 256 high, row 33 gives 33 * 8 * 256 / 256 = 264,
            // which wraps to row 8.
            const uint32_t ty = static_cast<uint32_t>(y * LayerRepeats * texture->height / Side) % texture->height;
            const int ay = y * World::Terrain::AlphaSide / Side;
            for (int x = 0; x < Side; ++x) {
                const uint32_t tx = static_cast<uint32_t>(x * LayerRepeats * texture->width / Side) % texture->width;
                const uint8_t* from = &texture->rgba[(static_cast<size_t>(ty) * texture->width + tx) * 4];
                uint8_t* to = &rgba[(static_cast<size_t>(y) * Side + x) * 4];
                // The first layer drawn covers the chunk; later ones by their map.
                unsigned a = 255;
                // Zero alpha marks a pixel not yet painted. A later layer without a full-size
                // alpha map gets weight 0 and changes nothing.
                if (to[3] != 0)
                    a = hasAlpha ? layer.alpha[static_cast<size_t>(ay) * World::Terrain::AlphaSide +
                                               x * World::Terrain::AlphaSide / Side]
                                 : 0;
                // Adding 127 rounds to the nearest value: 200 over 100 at weight 128 gives 38427 /
                // 255, so 150.
                for (int c = 0; c < 3; ++c)
                    to[c] = static_cast<uint8_t>((to[c] * (255 - a) + from[c] * a + 127) / 255);
                to[3] = 255;
            }
        }
    }
    return rgba;
}
