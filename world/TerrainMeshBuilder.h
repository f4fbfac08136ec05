#pragma once
#include "AdtTypes.h"
#include "TerrainTypes.h"

#include <array>
#include <vector>

namespace World {

// Turns a read tile into what exports and views draw: its terrain mesh (each
// chunk's 8 x 8 quads as four triangles around the quad's inner vertex,
// holes left open), its height map and its alpha map pictures.
class CTerrainMeshBuilder {
public:
    static TerrainMesh_t Build(const Adt_t& adt);
    static HeightMap_t HeightMap(const Adt_t& adt);
    static std::vector<AlphaImage_t> AlphaImages(const Adt_t& adt);

    // Vertex index (0..144) of a chunk's outer vertex at row, column (0..8)
    // and of its inner vertex at row, column (0..7), as MCVT orders them.
    static int Outer(int row, int column) { return row * 17 + column; }
    static int Inner(int row, int column) { return row * 17 + 9 + column; }

    // The world position (game axes: X north, Y west, Z up) of a chunk's vertex.
    static std::array<float, 3> WorldPosition(const AdtChunk_t& chunk, int vertex);
};

} // namespace World
