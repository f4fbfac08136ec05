// Plain meshes of building groups and terrain chunks, and doodad placements.
#include "AdtReader.h"
#include "TerrainMeshBuilder.h"
#include "WmoReader.h"
#include "WorldFixtures.h"
#include "WorldMeshBuilder.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

using namespace World;

namespace {

TEST(WorldMesh, TheRealTentsGroupKeepsItsDrawnTrianglesByBatch)
{
    const std::vector<uint8_t> bytes = RealWorldFile("trolltent_000.wmo");
    if (bytes.empty())
        GTEST_SKIP() << "the real group is not present";
    const Result<WmoGroup_t> group = CWmoReader::ReadGroup(bytes.data(), bytes.size());
    ASSERT_TRUE(group.Ok()) << group.error;
    const Mesh_t mesh = CWorldMeshBuilder::FromGroup(group.value);
    EXPECT_EQ(mesh.positions.size(), 1268u * 3);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.texCoords.size(), 1268u * 2);
    EXPECT_EQ(mesh.indices.size(), 2016u);   // the 672 triangles with a material
    ASSERT_EQ(mesh.submeshes.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(mesh.submeshes[k].material, k);
    // Y up: the file's z is the mesh's y, its y the mesh's -z.
    EXPECT_FLOAT_EQ(mesh.positions[1], group.value.positions[2]);
    EXPECT_FLOAT_EQ(mesh.positions[2], -group.value.positions[1]);
}

TEST(WorldMesh, GroupsWithoutBatchesSplitByMaterial)
{
    WorldFixtures::WmoGroup_t shape;
    shape.columns = 3;
    const WorldFixtures::Bytes bytes = WorldFixtures::WmoGroup(shape);
    Result<WmoGroup_t> group = CWmoReader::ReadGroup(bytes.data(), bytes.size());
    ASSERT_TRUE(group.Ok()) << group.error;
    group.value.batches.clear();
    group.value.triangleMaterials = {0, 0, 2, 0xFF, 1, 1};
    const Mesh_t mesh = CWorldMeshBuilder::FromGroup(group.value);
    ASSERT_EQ(mesh.submeshes.size(), 3u);
    EXPECT_EQ(mesh.submeshes[0].indexCount, 6u);
    EXPECT_EQ(mesh.submeshes[1].material, 2u);
    EXPECT_EQ(mesh.submeshes[1].indexCount, 3u);
    EXPECT_EQ(mesh.submeshes[2].material, 1u);
    EXPECT_EQ(mesh.indices.size(), 15u);
}

TEST(WorldMesh, TerrainBecomesOneMeshPerChunk)
{
    WorldFixtures::Adt_t shape;
    shape.chunks[3].holes = 0xFFFF;
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(shape);
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(adt.Ok()) << adt.error;
    const TerrainMesh_t terrain = CTerrainMeshBuilder::Build(adt.value);
    const std::vector<Mesh_t> meshes = CWorldMeshBuilder::FromTerrain(terrain);
    ASSERT_EQ(meshes.size(), 256u);
    EXPECT_EQ(meshes[17].name, "chunk 1_1");
    EXPECT_EQ(meshes[17].positions.size(), 145u * 3);
    EXPECT_EQ(meshes[17].indices.size(), 256u * 3);
    EXPECT_TRUE(meshes[3].indices.empty() && meshes[3].submeshes.empty());
    for (const uint32_t index : meshes[200].indices)
        EXPECT_LT(index, 145u);
    EXPECT_FLOAT_EQ(meshes[17].positions[4], terrain.positions[(17 * 145) * 3 + 4]);
}

TEST(WorldMesh, ADoodadSetBecomesTurnedPlacements)
{
    WorldFixtures::WmoRoot_t shape;
    shape.textures = {"T\\A.blp"};
    shape.groupNames = {"G"};
    shape.doodadSets = {{"Set_$DefaultGlobal", {{"World\\Chair.m2", {1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}, 2.0f}}},
                       {"Set_Two", {{"World\\Lamp.m2"}, {"World\\Rug.m2"}}}};
    const WorldFixtures::Bytes bytes = WorldFixtures::WmoRoot(shape);
    const Result<WmoRoot_t> root = CWmoReader::ReadRoot(bytes.data(), bytes.size());
    ASSERT_TRUE(root.Ok()) << root.error;
    const std::vector<MeshPlacement_t> first = CWorldMeshBuilder::DoodadSet(root.value, 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].translation, (std::array<float, 3>{1, 3, -2}));
    EXPECT_EQ(first[0].rotation, (std::array<float, 4>{0.5f, 0.5f, -0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(first[0].scale, 2.0f);
    const std::vector<MeshPlacement_t> second = CWorldMeshBuilder::DoodadSet(root.value, 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].model, "World\\Rug.m2");
    EXPECT_TRUE(CWorldMeshBuilder::DoodadSet(root.value, 2).empty());
}

} // namespace
