// Buildings: the real tent and its group, and fixtures with several groups,
// doodad sets and vertex colours.
#include "WmoReader.h"
#include "WorldFixtures.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace World;

namespace {

#define REQUIRE_WORLD_FILE(bytes, name)                                             \
    const std::vector<uint8_t> bytes = RealWorldFile(name);                          \
    if (bytes.empty())                                                              \
        GTEST_SKIP() << "the real sample " name " is not present"

EntryBytes FromMap(const std::map<std::string, WorldFixtures::Bytes>& files)
{
    return [files](const std::string& name, std::vector<uint8_t>& bytes) {
        const auto found = files.find(name);
        if (found == files.end())
            return false;
        bytes = found->second;
        return true;
    };
}

TEST(WmoReader, ReadsTheRealTentRootWithItsMaterialsAndGroupName)
{
    REQUIRE_WORLD_FILE(bytes, "trolltent.wmo");
    const Result<WmoRoot_t> root = CWmoReader::ReadRoot(bytes.data(), bytes.size());
    ASSERT_TRUE(root.Ok()) << root.error;
    EXPECT_EQ(root.value.groupCount, 1u);
    ASSERT_EQ(root.value.materials.size(), 3u);
    EXPECT_EQ(root.value.materials[0].textures[0], "DUNGEONS\\TEXTURES\\ROOF\\BM_TROLL_KOTOSKIN01.BLP");
    EXPECT_EQ(root.value.materials[1].textures[0], "DUNGEONS\\TEXTURES\\WOOD\\BM_TROLL_SUPPORTS01.BLP");
    EXPECT_EQ(root.value.materials[2].textures[0], "DUNGEONS\\TEXTURES\\TRIM\\BM_TROLL_TRIM01.BLP");
    EXPECT_EQ(root.value.materials[0].blendMode, 1u);
    EXPECT_EQ(root.value.materials[2].flags, 4u);
    EXPECT_EQ(root.value.textures.size(), 3u);
    ASSERT_EQ(root.value.groups.size(), 1u);
    ASSERT_EQ(root.value.doodadSets.size(), 1u);
    EXPECT_EQ(root.value.doodadSets[0].name, "Set_$DefaultGlobal");
    EXPECT_EQ(root.value.doodadSets[0].count, 0u);
}

TEST(WmoReader, ReadsTheRealTentWithItsGroupFoundByName)
{
    REQUIRE_WORLD_FILE(root, "trolltent.wmo");
    REQUIRE_WORLD_FILE(group, "trolltent_000.wmo");
    std::vector<std::string> asked;
    const EntryBytes source = [&](const std::string& name, std::vector<uint8_t>& bytes) {
        asked.push_back(name);
        if (name != "World\\Tents\\trolltent_000.wmo")
            return false;
        bytes = group;
        return true;
    };
    const Result<Wmo_t> wmo = CWmoReader::Read("World\\Tents\\trolltent.wmo", root.data(), root.size(), source);
    ASSERT_TRUE(wmo.Ok()) << wmo.error;
    EXPECT_EQ(asked, std::vector<std::string>{"World\\Tents\\trolltent_000.wmo"});
    ASSERT_EQ(wmo.value.groups.size(), 1u);
    EXPECT_TRUE(wmo.value.skipped.empty());
    const WmoGroup_t& tent = wmo.value.groups[0];
    EXPECT_EQ(tent.name, "Tent");
    EXPECT_EQ(tent.VertexCount(), 1268u);
    EXPECT_EQ(tent.TriangleCount(), 1228u);
    EXPECT_EQ(tent.normals.size(), tent.positions.size());
    EXPECT_EQ(tent.texCoords.size(), tent.VertexCount() * 2);
    EXPECT_EQ(tent.triangleMaterials.size(), 1228u);
    ASSERT_EQ(tent.batches.size(), 3u);
    // The batches draw the triangles that have a material, one after
    // another; the rest are for collisions only.
    size_t batched = 0;
    for (const WmoBatch_t& batch : tent.batches) {
        EXPECT_LT(batch.material, wmo.value.root.materials.size());
        EXPECT_EQ(batch.firstIndex, batched);
        batched += batch.indexCount;
    }
    size_t drawn = 0;
    for (size_t t = 0; t < tent.TriangleCount(); ++t) {
        EXPECT_TRUE(tent.triangleMaterials[t] < 3 || tent.triangleMaterials[t] == 0xFF);
        drawn += tent.triangleMaterials[t] != 0xFF;
    }
    EXPECT_EQ(batched, drawn * 3);
}

TEST(WmoReader, ReadsSeveralGroupsDoodadSetsAndVertexColoursOfAFixture)
{
    WorldFixtures::WmoRoot_t shape;
    shape.textures = {"T\\Wall.blp", "T\\Roof.blp"};
    shape.groupNames = {"Hall", "Tower", "Cellar"};
    WorldFixtures::Doodad_t chair{"World\\Chair.m2", {1, 2, 3}, {0, 0, 0.7071068f, 0.7071068f}, 1.5f, 0xFF112233};
    WorldFixtures::Doodad_t lamp{"World\\Lamp.mdx", {4, 5, 6}};
    shape.doodadSets = {{"Set_$DefaultGlobal", {chair}}, {"Set_Party", {lamp, lamp}}};
    std::map<std::string, WorldFixtures::Bytes> files;
    for (uint32_t g = 0; g < 3; ++g) {
        WorldFixtures::WmoGroup_t group;
        group.nameOffset = WorldFixtures::GroupNameOffset(shape, g);
        group.columns = int(g) + 1;
        group.rows = 2;
        group.material = static_cast<uint8_t>(g % 2);
        group.colours = g == 1;
        files[CWmoReader::GroupFileName("Keep.WMO", g)] = WorldFixtures::WmoGroup(group);
    }
    const WorldFixtures::Bytes root = WorldFixtures::WmoRoot(shape);
    const Result<Wmo_t> wmo = CWmoReader::Read("Keep.WMO", root.data(), root.size(), FromMap(files));
    ASSERT_TRUE(wmo.Ok()) << wmo.error;
    ASSERT_EQ(wmo.value.groups.size(), 3u);
    const std::vector<std::string> names = {wmo.value.groups[0].name, wmo.value.groups[1].name, wmo.value.groups[2].name};
    EXPECT_EQ(names, (std::vector<std::string>{"Hall", "Tower", "Cellar"}));
    for (size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(wmo.value.groups[g].TriangleCount(), 2 * (g + 1) * 2);
        EXPECT_EQ(wmo.value.groups[g].VertexCount(), (g + 2) * 3);
    }
    EXPECT_EQ(wmo.value.groups[1].colours.size(), wmo.value.groups[1].VertexCount());
    EXPECT_TRUE(wmo.value.groups[0].colours.empty());
    EXPECT_EQ(wmo.value.root.materials[1].textures[0], "T\\Roof.blp");
    EXPECT_EQ(wmo.value.root.materials[1].textures[2], "");   // an offset past MOTX names nothing

    const WmoRoot_t& r = wmo.value.root;
    ASSERT_EQ(r.doodadSets.size(), 2u);
    EXPECT_EQ(r.doodadSets[1].name, "Set_Party");
    EXPECT_EQ(r.doodadSets[1].first, 1u);
    EXPECT_EQ(r.doodadSets[1].count, 2u);
    ASSERT_EQ(r.doodads.size(), 3u);
    EXPECT_EQ(r.doodads[0].model, "World\\Chair.m2");
    EXPECT_EQ(r.doodads[0].flags, 1u);
    EXPECT_EQ(r.doodads[0].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(r.doodads[0].rotation[3], 0.7071068f);
    EXPECT_FLOAT_EQ(r.doodads[0].scale, 1.5f);
    EXPECT_EQ(r.doodads[0].colour, 0xFF112233u);
    EXPECT_EQ(r.doodads[2].model, "World\\Lamp.mdx");
}

TEST(WmoReader, NamesAMissingGroupAndKeepsTheOthers)
{
    WorldFixtures::WmoRoot_t shape;
    shape.textures = {"T\\Wall.blp"};
    shape.groupNames = {"One", "Two"};
    std::map<std::string, WorldFixtures::Bytes> files;
    files["Keep_001.wmo"] = WorldFixtures::WmoGroup({WorldFixtures::GroupNameOffset(shape, 1)});
    const WorldFixtures::Bytes root = WorldFixtures::WmoRoot(shape);
    const Result<Wmo_t> wmo = CWmoReader::Read("Keep.wmo", root.data(), root.size(), FromMap(files));
    ASSERT_TRUE(wmo.Ok()) << wmo.error;
    ASSERT_EQ(wmo.value.groups.size(), 1u);
    EXPECT_EQ(wmo.value.groups[0].name, "Two");
    EXPECT_EQ(wmo.value.groupIndices, std::vector<uint32_t>{1});
    EXPECT_EQ(wmo.value.skipped, std::vector<std::string>{"Keep_000.wmo: not found"});
}

TEST(WmoReader, GroupFileNamesFollowTheRootName)
{
    EXPECT_EQ(CWmoReader::GroupFileName("World\\wmo\\Keep.wmo", 0), "World\\wmo\\Keep_000.wmo");
    EXPECT_EQ(CWmoReader::GroupFileName("KEEP.WMO", 12), "KEEP_012.wmo");
    EXPECT_TRUE(CWmoReader::IsGroupFileName("World\\Keep_012.wmo"));
    EXPECT_TRUE(CWmoReader::IsGroupFileName("KEEP_000.WMO"));
    EXPECT_FALSE(CWmoReader::IsGroupFileName("World\\Keep.wmo"));
    EXPECT_FALSE(CWmoReader::IsGroupFileName("Keep_1a2.wmo"));
}

} // namespace
