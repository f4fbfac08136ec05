// The terrain mesh, height map and alpha pictures of the real tile and of fixtures.
#include "AdtReader.h"
#include "TerrainMeshBuilder.h"
#include "WorldFixtures.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace World;

namespace {

Adt_t RealTile()
{
    const std::vector<uint8_t> bytes = RealWorldFile("Azeroth_38_46.adt");
    if (bytes.empty())
        return Adt_t();
    Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size());
    EXPECT_TRUE(adt.Ok()) << adt.error;
    return adt.value;
}

#define REQUIRE_REAL_TILE(adt)                                   \
    const Adt_t adt = RealTile();                                \
    if (adt.chunks.empty())                                      \
        GTEST_SKIP() << "the real tile is not present"

TEST(TerrainMesh, AVertexHeightIsTheChunksBasePlusItsValue)
{
    REQUIRE_REAL_TILE(adt);
    const TerrainMesh_t mesh = CTerrainMeshBuilder::Build(adt);
    ASSERT_EQ(mesh.chunks.size(), 256u);
    for (const TerrainMesh_t::ChunkPart_t& part : mesh.chunks) {
        const AdtChunk_t& chunk = adt.Chunk(part.chunkX, part.chunkY);
        for (int v = 0; v < 145; v += 7) {
            const float* p = &mesh.positions[(part.firstVertex + v) * 3];
            EXPECT_FLOAT_EQ(p[1], chunk.position[2] + chunk.heights[v]);   // Y up
        }
    }
}

TEST(TerrainMesh, NeighbouringChunksOfTheRealTileShareTheirEdges)
{
    REQUIRE_REAL_TILE(adt);
    const TerrainMesh_t mesh = CTerrainMeshBuilder::Build(adt);
    auto at = [&](int cx, int cy, int vertex) {
        const float* p = &mesh.positions[(size_t(cy * 16 + cx) * 145 + vertex) * 3];
        return std::array<float, 3>{p[0], p[1], p[2]};
    };
    int compared = 0;
    for (int cy = 0; cy < 16; ++cy) {
        for (int cx = 0; cx < 16; ++cx) {
            for (int k = 0; k <= 8; ++k) {
                if (cx < 15) {   // east edge against the next chunk's west edge
                    const auto a = at(cx, cy, CTerrainMeshBuilder::Outer(k, 8)), b = at(cx + 1, cy, CTerrainMeshBuilder::Outer(k, 0));
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(a[c], b[c], 0.01) << cx << "," << cy << " row " << k;
                    ++compared;
                }
                if (cy < 15) {   // south edge against the next row's north edge
                    const auto a = at(cx, cy, CTerrainMeshBuilder::Outer(8, k)), b = at(cx, cy + 1, CTerrainMeshBuilder::Outer(0, k));
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(a[c], b[c], 0.01) << cx << "," << cy << " column " << k;
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 2 * 15 * 16 * 9);
}

TEST(TerrainMesh, TheRealTileHasFourTrianglesPerQuadFacingItsNormals)
{
    REQUIRE_REAL_TILE(adt);
    const TerrainMesh_t mesh = CTerrainMeshBuilder::Build(adt);
    EXPECT_EQ(mesh.VertexCount(), 256u * 145u);
    EXPECT_EQ(mesh.TriangleCount(), 256u * 64u * 4u);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.texCoords.size(), mesh.VertexCount() * 2);
    size_t facing = 0;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const float* a = &mesh.positions[mesh.indices[t * 3] * 3];
        const float* b = &mesh.positions[mesh.indices[t * 3 + 1] * 3];
        const float* c = &mesh.positions[mesh.indices[t * 3 + 2] * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float* stored = &mesh.normals[mesh.indices[t * 3] * 3];
        facing += n[0] * stored[0] + n[1] * stored[1] + n[2] * stored[2] > 0;
        EXPECT_GT(n[1], 0.0f) << "triangle " << t << " faces down";
    }
    // The stored normals are smoothed: a few triangles on steep slopes lean away from them.
    EXPECT_GT(facing, mesh.TriangleCount() * 999 / 1000);
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        const float* n = &mesh.normals[v * 3];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4f);
    }
}

TEST(TerrainMesh, TheRealTilesHeightMapSpansItsHeights)
{
    REQUIRE_REAL_TILE(adt);
    const HeightMap_t map = CTerrainMeshBuilder::HeightMap(adt);
    EXPECT_EQ(map.width, 129u);
    EXPECT_EQ(map.height, 129u);
    ASSERT_EQ(map.pixels.size(), 129u * 129u);
    float low = 1e9f, high = -1e9f;
    for (const AdtChunk_t& chunk : adt.chunks)
        for (int v = 0; v < 145; ++v)
            if (v % 17 < 9) {
                low = std::min(low, chunk.position[2] + chunk.heights[v]);
                high = std::max(high, chunk.position[2] + chunk.heights[v]);
            }
    EXPECT_FLOAT_EQ(map.minHeight, low);
    EXPECT_FLOAT_EQ(map.maxHeight, high);
    EXPECT_LT(map.minHeight, map.maxHeight);
    // The corner pixel is chunk 0, 0's first vertex.
    const double corner = (adt.Chunk(0, 0).position[2] + adt.Chunk(0, 0).heights[0] - low) / (high - low) * 65535.0;
    EXPECT_NEAR(map.pixels[0], corner, 1.0);
    EXPECT_EQ(*std::min_element(map.pixels.begin(), map.pixels.end()), 0);
    EXPECT_EQ(*std::max_element(map.pixels.begin(), map.pixels.end()), 65535);
}

TEST(TerrainMesh, HolesAreLeftOpenAndTilesLineUp)
{
    WorldFixtures::Adt_t west, east;
    west.tileX = 30;
    east.tileX = 31;
    west.chunks[0].holes = 0x0001;   // 2 x 2 quads
    west.chunks[1].holes = 0xFFFF;   // the whole chunk
    const WorldFixtures::Bytes westBytes = WorldFixtures::Adt(west), eastBytes = WorldFixtures::Adt(east);
    const Result<Adt_t> a = CAdtReader::Read(westBytes.data(), westBytes.size());
    const Result<Adt_t> b = CAdtReader::Read(eastBytes.data(), eastBytes.size());
    ASSERT_TRUE(a.Ok() && b.Ok()) << a.error << b.error;
    const TerrainMesh_t westMesh = CTerrainMeshBuilder::Build(a.value), eastMesh = CTerrainMeshBuilder::Build(b.value);
    EXPECT_EQ(westMesh.chunks[0].indexCount, (64u - 4u) * 4u * 3u);
    EXPECT_EQ(westMesh.chunks[1].indexCount, 0u);
    EXPECT_EQ(westMesh.TriangleCount(), 256u * 256u - 16u - 256u);
    // The west tile's east edge (chunk column 15, outer column 8) is the east tile's west edge.
    for (int cy = 0; cy < 16; ++cy) {
        for (int row = 0; row <= 8; ++row) {
            const float* p = &westMesh.positions[(size_t(cy * 16 + 15) * 145 + CTerrainMeshBuilder::Outer(row, 8)) * 3];
            const float* q = &eastMesh.positions[(size_t(cy * 16) * 145 + CTerrainMeshBuilder::Outer(row, 0)) * 3];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], q[c], 0.01);
        }
    }
    // Y up: the height written is the second coordinate; world X north is x', world Y west is -z'.
    const float* first = &eastMesh.positions[0];
    EXPECT_NEAR(first[0], (32 - 32) * Terrain::TileSize, 0.01);
    EXPECT_NEAR(-first[2], (32 - 31) * Terrain::TileSize, 0.01);
    EXPECT_NEAR(first[1], WorldFixtures::FixtureHeight(0.0f, Terrain::TileSize), 0.01);
}

TEST(TerrainMesh, AlphaPicturesAreTheLayersMaps)
{
    WorldFixtures::Adt_t shape;
    WorldFixtures::Bytes values(4096);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i % 256);
    shape.chunks[16 * 2 + 7].layers = {{1, WorldFixtures::AlphaForm::Big, values}, {0, WorldFixtures::AlphaForm::Compressed, values}};
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(shape);
    AdtReadOptions_t big;
    big.bigAlpha = true;
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size(), big);
    ASSERT_TRUE(adt.Ok()) << adt.error;
    const std::vector<AlphaImage_t> images = CTerrainMeshBuilder::AlphaImages(adt.value);
    ASSERT_EQ(images.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(images[k].chunkX, 7);
        EXPECT_EQ(images[k].chunkY, 2);
        EXPECT_EQ(images[k].layer, k + 1);
        EXPECT_EQ(images[k].width, 64u);
        EXPECT_EQ(images[k].pixels, values);
    }
    EXPECT_EQ(images[0].texture, 1u);
    EXPECT_EQ(images[1].texture, 0u);
}

} // namespace
