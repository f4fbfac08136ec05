// A terrain tile read and turned into its mesh, height map and alpha
// pictures. Input: one byte (bit 0: the map stores 8-bit alpha maps), the tile.
#include "AdtReader.h"
#include "Require.h"
#include "TerrainMeshBuilder.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    World::AdtReadOptions_t options;
    options.bigAlpha = data[0] & 1;
    const World::Result<World::Adt_t> adt = World::CAdtReader::Read(data + 1, size - 1, options);
    if (!adt.Ok()) {
        FUZZ_REQUIRE(!adt.error.empty());
        return 0;
    }
    const World::Adt_t& tile = adt.value;
    FUZZ_REQUIRE(tile.chunks.size() == 256);
    for (const World::AdtChunk_t& chunk : tile.chunks) {
        FUZZ_REQUIRE(chunk.layers.size() <= 4);
        for (const World::AdtLayer_t& layer : chunk.layers)
            FUZZ_REQUIRE(layer.alpha.empty() || layer.alpha.size() == 4096);
    }
    for (const World::ModelPlacement_t& placement : tile.modelPlacements)
        FUZZ_REQUIRE(placement.nameIndex < tile.models.size());

    const World::TerrainMesh_t mesh = World::CTerrainMeshBuilder::Build(tile);
    FUZZ_REQUIRE(mesh.VertexCount() == 256 * 145);
    FUZZ_REQUIRE(mesh.normals.size() == mesh.positions.size() && mesh.texCoords.size() == mesh.VertexCount() * 2);
    for (const uint32_t index : mesh.indices)
        FUZZ_REQUIRE(index < mesh.VertexCount());
    for (const float value : mesh.positions)
        FUZZ_REQUIRE(std::isfinite(value));
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        const float* n = &mesh.normals[v * 3];
        FUZZ_REQUIRE(std::fabs(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] - 1.0f) < 1e-4f);
    }
    const World::HeightMap_t heights = World::CTerrainMeshBuilder::HeightMap(tile);
    FUZZ_REQUIRE(heights.pixels.size() == size_t(heights.width) * heights.height);
    FUZZ_REQUIRE(heights.minHeight <= heights.maxHeight);
    for (const World::AlphaImage_t& image : World::CTerrainMeshBuilder::AlphaImages(tile))
        FUZZ_REQUIRE(image.pixels.size() == size_t(image.width) * image.height);
    return 0;
}
