// The skin parser: header, the five tables and their records, real skins.
#include "MemoryReader.h"
#include "ModelTestSupport.h"
#include "SkinObject.h"

#include <functional>

#include <gtest/gtest.h>
#include "RealData.h"

namespace {

M2Fixtures::Skin_t SmallSkin()
{
    M2Fixtures::Skin_t skin;
    skin.vertexList = {0, 1, 2, 3};
    skin.indices = {0, 1, 2, 2, 3, 0};
    skin.properties = {0x04030201};
    skin.subMeshes = {{0x00010002, 0, 4, 0, 6}, {5, 1, 3, 3, 3}};
    skin.textureUnits = {{1, 7}, {0, 2}};
    return skin;
}

TEST(SkinObjectTest, TablesAndRecordsReadFromTheirPairs)
{
    CSkinObject skin;
    CMemoryReader in(M2Fixtures::SkinBytes(SmallSkin()));
    EXPECT_EQ(0, skin.Read(in));
    EXPECT_EQ('S', skin.Header().signature[0]);
    EXPECT_EQ(21u, skin.Header().boneCountMax);
    ASSERT_EQ(4u, skin.VertexList().size());
    EXPECT_EQ(3, skin.VertexList()[3].value);
    ASSERT_EQ(6u, skin.Indices().size());
    EXPECT_EQ(3, skin.Indices()[4].value);
    ASSERT_EQ(1u, skin.Properties().size());
    EXPECT_EQ(0x04030201u, skin.Properties()[0].value);
    ASSERT_EQ(2u, skin.SubMeshes().size());
    const Skin::SubMesh_t& second = skin.SubMeshes()[1];
    EXPECT_EQ(0x00010002u, skin.SubMeshes()[0].meshKey);
    EXPECT_EQ(5u, second.meshKey);
    EXPECT_EQ(1, second.firstVertex);
    EXPECT_EQ(3, second.vertexCount);
    EXPECT_EQ(3, second.firstIndex);
    EXPECT_EQ(3, second.indexCount);
    ASSERT_EQ(2u, skin.TextureUnits().size());
    EXPECT_EQ(1, skin.TextureUnits()[0].subMesh);
    EXPECT_EQ(7, skin.TextureUnits()[0].texture);
    EXPECT_EQ(2, skin.TextureUnits()[1].texture);
}

TEST(SkinObjectTest, DamagedSkinReadsWhatItHolds)
{
    std::vector<unsigned char> bytes = M2Fixtures::SkinBytes(SmallSkin());
    M2Fixtures::PutU32(bytes, 12, 0xFFFFFFFF);   // indices: count beyond the file
    M2Fixtures::PutU32(bytes, 32, 0xFFFFFFF0);   // sub-meshes past the end
    CSkinObject skin;
    CMemoryReader in(bytes);
    EXPECT_EQ(0, skin.Read(in));
    EXPECT_LE(skin.Indices().size(), bytes.size() / 2);
    EXPECT_GE(skin.Indices().size(), 6u);
    EXPECT_TRUE(skin.SubMeshes().empty());

    bytes.resize(20);
    CMemoryReader shortIn(bytes);
    EXPECT_EQ(0, skin.Read(shortIn));
    EXPECT_EQ(4u, skin.Header().vertices.count);
    EXPECT_EQ(0u, skin.Header().subMeshes.count);
    EXPECT_TRUE(skin.TextureUnits().empty());
}

TEST(SkinObjectTest, MissingSkinKeepsThePreviousTables)
{
    CTempDir dir;
    const std::string archive =
        WriteArchive(dir / "a.MPQ", {{"Creature\\Bear\\Bear00.skin", M2Fixtures::SkinBytes(SmallSkin())}});
    CSkinObject skin;
    ASSERT_EQ(0, skin.Load(archive, "Creature\\Bear\\Bear00.skin"));
    EXPECT_EQ(-1, skin.Load(archive, "Creature\\Bear\\Bear01.skin"));
    EXPECT_EQ(-1, skin.Load(dir / "none.MPQ", "Creature\\Bear\\Bear00.skin"));
    EXPECT_EQ(6u, skin.Indices().size());
    EXPECT_EQ(2u, skin.SubMeshes().size());
}

struct RealSkin_t {
    const char* file;
    size_t vertexList;
    size_t indices;
    size_t subMeshes;
    size_t textureUnits;
};

TEST(SkinObjectTest, RealSkinsLoadFromAnArchive)
{
    VELLUM_REQUIRE_REALDATA();
    const RealSkin_t skins[] = {
        {"Rabbit00.skin", 154, 321, 1, 1},
        {"tank00.skin", 1697, 4407, 3, 6},
        {"creature01.skin", 901, 3150, 3, 6},
    };
    CTempDir dir;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    for (const RealSkin_t& skin : skins)
        entries.push_back({skin.file, ReadRealFile(std::string("m2/") + skin.file)});
    const std::string archive = WriteArchive(dir / "real.MPQ", entries);
    for (const RealSkin_t& s : skins) {
        SCOPED_TRACE(s.file);
        CSkinObject skin;
        ASSERT_EQ(0, skin.Load(archive, s.file));
        EXPECT_EQ(s.vertexList, skin.VertexList().size());
        EXPECT_EQ(s.indices, skin.Indices().size());
        EXPECT_EQ(s.subMeshes, skin.SubMeshes().size());
        EXPECT_EQ(s.textureUnits, skin.TextureUnits().size());
        for (const Skin::SubMesh_t& sub : skin.SubMeshes()) {
            EXPECT_LE(sub.firstIndex + sub.indexCount, skin.Indices().size());
            EXPECT_EQ(0, sub.indexCount % 3);
        }
    }
}

// A skin is whole when the file holds its tables, its vertex list names
// only the model's vertices and its triangles only the vertex list's.
TEST(SkinObjectTest, WholeRefusesNumbersOutsideTheirLists)
{
    struct Case_t {
        const char* what;
        std::function<void(M2Fixtures::Skin_t&)> damage;
        size_t modelVertices;
        const char* reason;   // "" for a whole skin
    };
    const Case_t cases[] = {
        {"whole", [](M2Fixtures::Skin_t&) {}, 4, ""},
        {"vertex list past the model", [](M2Fixtures::Skin_t&) {}, 3, "the vertex list names vertex 3"},
        {"triangle past the vertex list", [](M2Fixtures::Skin_t& s) { s.indices[4] = 4; }, 4,
         "a triangle names vertex 4"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        M2Fixtures::Skin_t fixture = SmallSkin();
        c.damage(fixture);
        CSkinObject skin;
        CMemoryReader in(M2Fixtures::SkinBytes(fixture));
        skin.Read(in);
        const CStatus whole = skin.Whole(c.modelVertices);
        if (*c.reason == '\0') {
            EXPECT_TRUE(whole) << whole.Error();
            continue;
        }
        ASSERT_FALSE(whole);
        EXPECT_NE(std::string::npos, whole.Error().find(c.reason)) << whole.Error();
    }
    // A table counted past the end of the file.
    std::vector<unsigned char> bytes = M2Fixtures::SkinBytes(SmallSkin());
    M2Fixtures::PutU32(bytes, M2Fixtures::SkinIndexPair, 0x7FFFFFFF);
    CSkinObject skin;
    CMemoryReader in(bytes);
    skin.Read(in);
    const CStatus whole = skin.Whole(4);
    ASSERT_FALSE(whole);
    EXPECT_NE(std::string::npos, whole.Error().find("the table of triangle indices")) << whole.Error();
}

} // namespace
