#pragma once
#include <cstdint>
#include <vector>

namespace World {

// A tile's terrain as a mesh, in the axes the model exports use: Y up, from
// the game's world axes (X north, Y west, Z up) as x' = X, y' = Z, z' = -Y
// (a right-handed turn). Positions are world positions in yards, so tiles
// built one by one line up.
struct TerrainMesh_t {
    struct ChunkPart_t {
        int chunkX = 0;
        int chunkY = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;   // 145 per chunk
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;    // 3 per triangle; holes leave theirs out
    };

    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> normals;     // unit x, y, z per vertex
    // u, v per vertex, 0 to 1 across each chunk (where its alpha maps lie;
    // texture layers repeat per chunk).
    std::vector<float> texCoords;
    std::vector<uint32_t> indices;
    std::vector<ChunkPart_t> chunks;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// The tile's outer heights as a 16-bit grey picture, 129 x 129 (chunks share
// their edge rows), north at the top and west at the left. 0 is the lowest
// height of the tile, 65535 the highest.
struct HeightMap_t {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint16_t> pixels;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
};

// One texture layer's alpha map of one chunk as an 8-bit grey picture,
// 64 x 64, north at the top.
struct AlphaImage_t {
    int chunkX = 0;
    int chunkY = 0;
    int layer = 0;              // 1..3: the first layer has no alpha map
    uint32_t texture = 0;       // the layer's texture, an index into the tile's names
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

} // namespace World
