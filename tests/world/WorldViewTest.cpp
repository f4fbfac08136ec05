// What the world pages are handed: the building, tile and map index data
// objects read through a folder's entry source and push draw lists into
// their pages' sinks. Models placed many times are one mesh with many
// instances; what cannot be had is named, never fatal.
#include "FolderEntrySource.h"
#include "MPQADTObject.h"
#include "MPQWDTObject.h"
#include "MPQWMOObject.h"
#include "TempDir.h"
#include "WorldDrawList.h"
#include "WorldSinks.h"
#include "WorldTestSupport.h"
#include "WorldViewFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace F = WorldViewFixtures;

// Keeps what a page would be shown.
class RecordingSink : public CBuildingSink {
public:
    void ShowWorld(std::unique_ptr<CWorldDrawList> shown, const std::string& words) override
    {
        list = std::move(shown);
        status = words;
    }
    void ShowBuildingParts(const std::vector<std::string>& names, const std::vector<bool>& on,
                           const std::vector<std::string>& setNames, size_t set,
                           std::function<void(size_t)> choose) override
    {
        groups = names, shown = on, sets = setNames, chosen = set, chooseSet = std::move(choose);
    }

    std::unique_ptr<CWorldDrawList> list;
    std::string status;
    std::vector<std::string> groups, sets;
    std::vector<bool> shown;
    size_t chosen = 99;
    std::function<void(size_t)> chooseSet;
};

class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override { Write(F::Make()); }
    void Write(const F::Entries& entries)
    {
        ASSERT_TRUE(F::WriteFolder(dir.Path(), entries));
        source = std::make_shared<CFolderEntrySource>(dir.Path());
    }

    // Instances of the mesh made from the named model.
    static size_t InstancesOf(const CWorldDrawList& list, const std::string& name)
    {
        size_t count = 0;
        for (const CWorldDrawList::Instance_t& instance : list.Instances())
            count += list.Meshes()[instance.mesh].name == name;
        return count;
    }

    CTempDir dir;
    std::shared_ptr<CEntrySource> source;
};

TEST_F(WorldViewTest, ABuildingIsOneMeshPerGroupWithTheDoodadsOfItsFirstSet)
{
    auto building = std::make_shared<CMPQWMOObject>(source);
    std::string error;
    ASSERT_EQ(0, building->Open(F::Building, error)) << error;
    RecordingSink sink;
    building->Attach(&sink);
    ASSERT_EQ(0, building->Show());
    EXPECT_EQ((std::vector<std::string>{"Hall", "Cellar"}), sink.groups);
    EXPECT_EQ((std::vector<bool>{true, true}), sink.shown);
    EXPECT_EQ((std::vector<std::string>{"Set_$DefaultGlobal", "Set_Second"}), sink.sets);
    EXPECT_EQ(0u, sink.chosen);
    ASSERT_NE(sink.list, nullptr);
    EXPECT_EQ(2, sink.list->GroupCount());
    for (int g = 0; g < 2; ++g) {
        const CWorldDrawList::Mesh_t& mesh = sink.list->Meshes()[static_cast<size_t>(g)];
        EXPECT_EQ(g, mesh.group);
        EXPECT_EQ(F::GroupTriangles[g] * 3, mesh.indices.size());
        ASSERT_FALSE(mesh.parts.empty());
        EXPECT_GE(mesh.parts[0].image, 0) << "the material's texture is read";
    }
    // The set's cube is drawn, the missing model named.
    EXPECT_EQ(1u, InstancesOf(*sink.list, F::Doodad));
    EXPECT_NE(sink.status.find("1 of 2 doodads drawn"), std::string::npos) << sink.status;
    EXPECT_NE(sink.status.find(F::MissingDoodad), std::string::npos) << sink.status;

    // Another set: its three cubes share one mesh.
    ASSERT_TRUE(sink.chooseSet);
    building.reset();   // the page keeps the building alive
    sink.chooseSet(1);
    ASSERT_NE(sink.list, nullptr);
    EXPECT_EQ(3u, InstancesOf(*sink.list, F::Doodad));
    EXPECT_EQ(3u, sink.list->Meshes().size());
    EXPECT_NE(sink.status.find("3 of 3 doodads drawn"), std::string::npos) << sink.status;
}

TEST_F(WorldViewTest, AGroupFileShowsItsBuildingWithOnlyThatGroupOnAndAloneWithoutItsRoot)
{
    const std::string groupName = "World\\wmo\\Fixture\\Hut_001.wmo";
    auto building = std::make_shared<CMPQWMOObject>(source);
    std::string error;
    ASSERT_EQ(0, building->Open(groupName, error)) << error;
    RecordingSink sink;
    building->Attach(&sink);
    building->Show();
    EXPECT_EQ((std::vector<bool>{false, true}), sink.shown);
    EXPECT_EQ(2u, sink.groups.size());

    std::filesystem::remove(std::filesystem::path(dir.Path()) / "World/wmo/Fixture/Hut.wmo");
    auto alone = std::make_shared<CMPQWMOObject>(source);
    ASSERT_EQ(0, alone->Open(groupName, error)) << error;
    alone->Attach(&sink);
    alone->Show();
    EXPECT_EQ(1u, sink.groups.size());
    ASSERT_NE(sink.list, nullptr);
    EXPECT_EQ(F::GroupTriangles[1] * 3, sink.list->Meshes().at(0).indices.size());
    EXPECT_NE(sink.status.find("not found"), std::string::npos) << sink.status;
}

TEST_F(WorldViewTest, ABrokenBuildingIsAnErrorInWords)
{
    std::ofstream(std::filesystem::path(dir.Path()) / "World/wmo/Fixture/Hut.wmo", std::ios::binary) << "MVER";
    auto building = std::make_shared<CMPQWMOObject>(source);
    std::string error;
    EXPECT_EQ(-1, building->Open(F::Building, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(-1, building->Open("World\\wmo\\Nowhere.wmo", error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
}

TEST_F(WorldViewTest, ATileBlendsItsLayersByAlphaMapsReadAsItsMapSays)
{
    CMPQADTObject tile(source);
    std::string error;
    ASSERT_EQ(0, tile.Open(F::Tile, error)) << error;
    std::string status;
    const std::unique_ptr<CWorldDrawList> list = tile.Build(true, status);
    ASSERT_EQ(256u, list->TerrainChunks().size());
    const CWorldDrawList::Chunk_t& chunk = list->TerrainChunks()[17];
    EXPECT_EQ(2, chunk.layerCount);
    EXPECT_GE(chunk.layers[0], 0);
    EXPECT_GE(chunk.layers[1], 0);
    ASSERT_GE(chunk.alpha, 0);
    // The map's big alpha flag: 4096 8-bit values, layer 1 in red.
    const Render::Image_t& alpha = list->Images()[static_cast<size_t>(chunk.alpha)];
    ASSERT_EQ(64u, alpha.width);
    for (size_t x : {0u, 1u, 63u})
        EXPECT_EQ(x * 4, alpha.rgba[(5 * 64 + x) * 4]) << x;
    EXPECT_EQ(0, alpha.rgba[(5 * 64 + 63) * 4 + 1]);
    // Z up: the terrain alone spans the tile's square.
    const Render::Bounds_t bounds = tile.Build(false, status)->Bounds();
    EXPECT_NEAR(bounds.max[0] - bounds.min[0], World::Terrain::TileSize, 1.0f);
    EXPECT_NEAR(bounds.max[1] - bounds.min[1], World::Terrain::TileSize, 1.0f);
    tile.Build(true, status);
    EXPECT_NE(status.find("3 of 3 models"), std::string::npos) << status;

    // Without its map index the maps are read as small ones: different values.
    std::filesystem::remove(std::filesystem::path(dir.Path()) / "World/Maps/Fixture/Fixture.wdt");
    CMPQADTObject guessed(source);
    if (guessed.Open(F::Tile, error) == 0) {
        const std::unique_ptr<CWorldDrawList> other = guessed.Build(false, status);
        const CWorldDrawList::Chunk_t& same = other->TerrainChunks()[17];
        if (same.alpha >= 0) {
            EXPECT_NE(alpha.rgba, other->Images()[static_cast<size_t>(same.alpha)].rgba);
        }
    }
}

TEST_F(WorldViewTest, ModelsPlacedManyTimesAreOneMeshWithAnInstanceEach)
{
    Write(F::Make(200));
    CMPQADTObject tile(source);
    std::string error;
    ASSERT_EQ(0, tile.Open(F::Tile, error)) << error;
    std::string status;
    const std::unique_ptr<CWorldDrawList> list = tile.Build(true, status);
    EXPECT_EQ(1u, list->Meshes().size());
    EXPECT_EQ(200u, list->Instances().size());
    EXPECT_TRUE(tile.Build(false, status)->Instances().empty());
}

struct TileNameCase {
    const char* tile;
    const char* index;
};

class MapIndexNames : public ::testing::TestWithParam<TileNameCase> {};

TEST_P(MapIndexNames, ATileNamesTheMapIndexBesideIt)
{
    EXPECT_EQ(GetParam().index, CMPQADTObject::MapIndexName(GetParam().tile));
}

INSTANTIATE_TEST_SUITE_P(Table, MapIndexNames,
                         ::testing::Values(TileNameCase{"World\\Maps\\Azeroth\\Azeroth_38_46.adt", "World\\Maps\\Azeroth\\Azeroth.wdt"},
                                           TileNameCase{"World\\Maps\\Old_Map\\Old_Map_1_2.adt", "World\\Maps\\Old_Map\\Old_Map.wdt"},
                                           TileNameCase{"World\\Maps\\X\\X_a_2.adt", ""},
                                           TileNameCase{"Tile.adt", ""}, TileNameCase{"", ""}));

TEST(MapIndexObject, PicksTheTileFileBesideTheIndex)
{
    EXPECT_EQ("World\\Maps\\Azeroth\\Azeroth_38_46.adt", CMPQWDTObject::TileName("World\\Maps\\Azeroth\\Azeroth.wdt", 38, 46));
    EXPECT_EQ("Solo_0_63.adt", CMPQWDTObject::TileName("Solo.wdt", 0, 63));
}

TEST(RealWorldView, TheTentIsOneGroupOfItsDrawnTriangles)
{
    const std::vector<uint8_t> root = RealWorldFile("trolltent.wmo"), group = RealWorldFile("trolltent_000.wmo");
    if (root.empty() || group.empty())
        GTEST_SKIP() << "the real tent is not present";
    CTempDir dir;
    ASSERT_TRUE(F::WriteFolder(dir.Path(), {{"World\\wmo\\Tent\\trolltent.wmo", root},
                                            {"World\\wmo\\Tent\\trolltent_000.wmo", group}}));
    auto building = std::make_shared<CMPQWMOObject>(std::make_shared<CFolderEntrySource>(dir.Path()));
    std::string error;
    ASSERT_EQ(0, building->Open("World\\wmo\\Tent\\trolltent.wmo", error)) << error;
    std::string status;
    const std::unique_ptr<CWorldDrawList> list = building->Build(0, status);
    ASSERT_EQ(1, list->GroupCount());
    EXPECT_EQ(1268u, list->Meshes()[0].vertices.size());
    // 672 of its 1228 triangles have a material; the rest only collide.
    EXPECT_EQ(672u * 3, list->Meshes()[0].indices.size());
}

} // namespace
