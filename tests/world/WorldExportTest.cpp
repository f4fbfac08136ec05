// vellum export of buildings and terrain tiles, end to end: archives made in
// code (and from the real samples when present), the files read back with
// assimp and checked with the Khronos glTF validator.
#include "AdtReader.h"
#include "AssimpImport.h"
#include "FolderContents.h"
#include "GltfValidator.h"
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "PlacementTransform.h"
#include "PngFile.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "TerrainMeshBuilder.h"
#include "WorldFixtures.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

const char* const Hut = "World\\wmo\\Hut\\Hut.wmo";
const char* const Cube = "World\\Props\\Cube.mdx";   // stored as .m2, as older names say .mdx

std::string Folder(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

// How many meshes of each name a file holds, as assimp reads it.
std::map<std::string, int> MeshNames(const std::string& path);

// A building of two groups with a doodad set placing one model twice, a
// model that does not exist and one whose name climbs out of every folder;
// two tiles of the map "Fixture" placing the building and the model.
class WorldExport : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new CTempDir;
        CMpqBuilder builder;
        WorldFixtures::WmoRoot_t root;
        root.textures = {"Tileset\\Hut\\Wall.blp", "Tileset\\Hut\\Roof.blp"};
        root.groupNames = {"Hall", "Attic"};
        WorldFixtures::Doodad_t first, second, missing, escaping;
        first.model = Cube;
        first.position = {1, 2, 3};
        second.model = Cube;
        second.position = {5, 0, 0};
        second.scale = 2.0f;
        missing.model = "World\\Props\\Gone.mdx";
        escaping.model = "..\\..\\..\\..\\Escaped.mdx";
        root.doodadSets = {{"Set_$DefaultGlobal", {first, second, missing, escaping}}, {"Set_Other", {first}}};
        builder.Add(Hut, WorldFixtures::WmoRoot(root));
        for (size_t g = 0; g < 2; ++g) {
            WorldFixtures::WmoGroup_t group;
            group.nameOffset = WorldFixtures::GroupNameOffset(root, g);
            group.columns = 2 + static_cast<int>(g);
            group.material = static_cast<uint8_t>(g);
            builder.Add("World\\wmo\\Hut\\Hut_00" + std::to_string(g) + ".wmo", WorldFixtures::WmoGroup(group));
        }
        builder.Add("Tileset\\Hut\\Wall.blp", M2Fixtures::Texture(8, false));
        builder.Add("Tileset\\Fixture\\Base.blp", M2Fixtures::Texture(8, false));
        builder.Add("Tileset\\Fixture\\Grass.blp", M2Fixtures::Texture(8, true));
        builder.Add("World\\Props\\Cube.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "Tileset\\Hut\\Wall.blp", "")));
        builder.Add("World\\Props\\Cube00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
        for (int x : {32, 33}) {
            WorldFixtures::Adt_t tile;
            tile.tileX = x;
            tile.models = {Cube};
            tile.buildings = {Hut};
            tile.chunks[0].holes = 0x0001;   // one hole of 2 x 2 quads
            WorldFixtures::Layer_t layer;
            layer.alpha.assign(4096, 0);
            for (size_t i = 0; i < 4096; i += 2)
                layer.alpha[i] = 255;
            tile.chunks[17].layers = {layer};
            builder.Add("World\\Maps\\Fixture\\Fixture_" + std::to_string(x) + "_32.adt", WorldFixtures::Adt(tile));
        }
        builder.Add("World\\Maps\\Fixture\\Fixture.wdt", WorldFixtures::Wdt(0, {{32, 32}, {33, 32}}));
        builder.Add("World\\Maps\\Broken\\Broken_1_1.adt", std::string("REVM\4\0\0\0", 8));
        ASSERT_TRUE(builder.Write(*dir / "world.MPQ"));
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    static std::string Archive() { return *dir / "world.MPQ"; }
    // A fresh folder for one export's output, inside the test's folder.
    static std::string Out(const std::string& name)
    {
        const std::string folder = *dir / ("out_" + name);
        fs::create_directories(folder);
        return folder + "/" + name;
    }
    static ProgramResult_t Export(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"export", dir->Path(), Archive()});
        return RunVellum(args);
    }

    static CTempDir* dir;
};

CTempDir* WorldExport::dir = nullptr;

std::map<std::string, int> MeshNames(const std::string& path)
{
    std::map<std::string, int> count;
    const ImportedModel_t imported = ImportWithAssimp(path);
    for (const ImportedMesh_t& mesh : imported.meshes)
        ++count[mesh.name];
    return count;
}

TEST_F(WorldExport, ABuildingKeepsItsGroupsMaterialsAndPlacesEachModelOnce)
{
    const std::string out = Out("hut.glb");
    const ProgramResult_t result = Export({Hut, out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("2 groups"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("2 models placed (1 distinct) from doodad set 0"), std::string::npos) << result.out;
    // The missing model and the escaping one are named, and nothing else fails.
    EXPECT_NE(result.err.find("Gone.m2"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Escaped.m2"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Roof.blp"), std::string::npos) << result.err;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});

    const ImportedModel_t imported = ImportWithAssimp(out);
    ASSERT_TRUE(imported.ok) << imported.error;
    std::set<std::string> names;
    unsigned cubeFaces = 0, groupFaces = 0;
    for (const ImportedMesh_t& mesh : imported.meshes) {
        names.insert(mesh.name);
        (mesh.name.rfind("Cube", 0) == 0 ? cubeFaces : groupFaces) += static_cast<unsigned>(mesh.faces.size());
    }
    EXPECT_TRUE(names.count("Hall") && names.count("Attic")) << testing::PrintToString(names);
    EXPECT_EQ(groupFaces, 2u * 2 + 2u * 3);   // two triangles a quad
    EXPECT_EQ(cubeFaces, 12u);                // one mesh, however often it is placed
    EXPECT_EQ(imported.embeddedTextures, 1u); // the wall; the roof is missing
    EXPECT_EQ(imported.BadIndices(), 0u);
    // Nothing beside the output, nothing above it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder(out)), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(*dir / "Escaped.glb"));
}

TEST_F(WorldExport, EachFormatReadsBackWithTheTexturesBesideIt)
{
    for (const char* extension : {".gltf", ".obj", ".dae", ".fbx"}) {
        SCOPED_TRACE(extension);
        const std::string out = Out(std::string("hut") + extension);
        const ProgramResult_t result = Export({Hut, out, "--doodad-set", "1"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("1 model placed (1 distinct) from doodad set 1"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::exists(Folder(out) + "/Wall.png"));
        const ImportedModel_t imported = ImportWithAssimp(out);
        ASSERT_TRUE(imported.ok) << imported.error;
        EXPECT_EQ(imported.Faces(), 2u * 2 + 2u * 3 + 12u);
        if (std::string(extension) == ".gltf")
            VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});
    }
    const ProgramResult_t x = Export({Hut, Out("hut.x")});
    EXPECT_EQ(x.exitCode, 2);
}

TEST_F(WorldExport, ATileHasItsChunksHolesPlacementsAndBakedTextures)
{
    const std::string out = Out("tile.glb");
    const ProgramResult_t result = Export({"World\\Maps\\Fixture\\Fixture_32_32.adt", out, "--maps"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("256 chunks"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("1 building placed"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("height map"), std::string::npos) << result.out;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});
    const ImportedModel_t imported = ImportWithAssimp(out);
    ASSERT_TRUE(imported.ok) << imported.error;
    unsigned terrainFaces = 0, chunks = 0;
    for (const ImportedMesh_t& mesh : imported.meshes) {
        if (mesh.name.find(" chunk ") != std::string::npos) {
            terrainFaces += static_cast<unsigned>(mesh.faces.size());
            ++chunks;
        }
    }
    EXPECT_EQ(chunks, 256u);
    EXPECT_EQ(terrainFaces, 256u * 256 - 16);   // the hole's four quads of four triangles
    // Every chunk baked from its layers (the base and grass textures are
    // there), and the hut's wall.
    EXPECT_EQ(imported.embeddedTextures, 256u + 1u);

    const std::string maps = Folder(out) + "/tile_maps";
    std::ifstream height(maps + "/height.png", std::ios::binary);
    unsigned char header[26] = {};
    height.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[24], 16);   // bit depth
    EXPECT_EQ(header[25], PNG_COLOR_TYPE_GRAY);
    const PngFile_t alpha = ReadPng(maps + "/alpha_1_1_1.png");
    ASSERT_TRUE(alpha.ok);
    EXPECT_EQ(alpha.width, 64u);
}

TEST_F(WorldExport, DoodadOptionsLeaveOutTheModelsAsked)
{
    struct Case_t {
        const char* option;
        unsigned models;   // placements
        bool building;
    };
    // The tile places the cube once and the hut with its set 1, placing it once more.
    for (const Case_t& c : {Case_t{"--maps", 2, true}, Case_t{"--no-building-doodads", 1, true},
                            Case_t{"--no-doodads", 0, true}}) {
        SCOPED_TRACE(c.option);
        const std::string out = Out(std::string("options") + c.option + ".glb");
        const ProgramResult_t result = Export({"World\\Maps\\Fixture\\Fixture_32_32.adt", out, c.option});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(", " + std::to_string(c.models) + (c.models == 1 ? " model placed" : " models placed")),
                  std::string::npos)
            << result.out;
        const std::map<std::string, int> meshes = MeshNames(out);
        EXPECT_EQ(meshes.count("Hall") ? meshes.at("Hall") : 0, c.building ? 1 : 0);
    }
}

TEST_F(WorldExport, ARectangleOfTilesLinesUpAndNamesTheMissingOnes)
{
    const std::string out = Out("tiles.glb");
    const ProgramResult_t result = Export({"--tiles", "Fixture", "32", "32", "34", "32", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("2 tiles, 512 chunks"), std::string::npos) << result.out;
    // Both tiles place the same building by its unique id: it appears once.
    EXPECT_NE(result.out.find("1 building placed"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("Fixture_34_32.adt"), std::string::npos) << result.err;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});

    const ProgramResult_t none = Export({"--tiles", "Fixture", "40", "40", "41", "41", Out("none.glb")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("Fixture_40_40.adt"), std::string::npos) << none.err;
}

TEST_F(WorldExport, BadInputGetsAClearErrorAndNoFile)
{
    struct Case_t {
        const char* entry;
        const char* said;
    };
    for (const Case_t& c : {Case_t{"World\\Maps\\Broken\\Broken_1_1.adt", "Broken_1_1.adt"},
                            Case_t{"World\\wmo\\Hut\\Hut_000.wmo", "group file"},
                            Case_t{"World\\wmo\\Nowhere.wmo", "Nowhere.wmo"}}) {
        SCOPED_TRACE(c.entry);
        const std::string out = Out("bad.glb");
        const ProgramResult_t result = Export({c.entry, out});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.signal, 0);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A model exports as m2x exports it (its summary line, --quiet, its
// options); the world options are refused for it. --all takes a building's
// root and leaves its group files to it.
TEST_F(WorldExport, AModelExportsAsM2xDoesAndAllTakesBuildingsByTheirRoot)
{
    const std::string out = Out("cube.glb");
    const ProgramResult_t model = Export({"World/Props/Cube.m2", out});
    EXPECT_EQ(model.exitCode, 0) << model.err;
    EXPECT_EQ(model.err.find("exported World\\Props\\Cube.m2 into " + out + ": "), 0u) << model.err;
    const ProgramResult_t quiet = Export({"World\\Props\\Cube.m2", out, "--quiet"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out + quiet.err, "");
    const ProgramResult_t maps = Export({"World\\Props\\Cube.m2", Out("maps.glb"), "--maps"});
    EXPECT_EQ(maps.exitCode, 2);
    EXPECT_NE(maps.err.find("buildings and tiles"), std::string::npos) << maps.err;

    const std::string all = *dir / "out_all";
    const ProgramResult_t buildings = RunVellum({"export", "--all", dir->Path(), Archive(), all, "*Hut*.wmo"});
    EXPECT_EQ(buildings.exitCode, 0) << buildings.out << buildings.err;
    EXPECT_EQ(buildings.out.find("exported 1 of 1 entries"), 0u) << buildings.out;
    EXPECT_TRUE(fs::exists(all + "/World/wmo/Hut/Hut.wmo.glb"));
}

// --all with several jobs writes the files (bytes) and says the lines of one
// job, in the same order, with the same exit code, a tile that cannot be
// read among good entries included; no temporary file is left.
TEST_F(WorldExport, AllWritesAndSaysTheSameWhateverTheJobCount)
{
    struct Case_t {
        const char* mask;
        const char* format;
        int exitCode;
        const char* summary;   // how stdout begins
        const char* err;       // how stderr begins ("": it is empty)
    };
    const Case_t cases[] = {
        {"*", "glb", 1, "exported 4 of 5 entries into OUT, 1 failed; ",
         "\nvellum: cannot export World\\Maps\\Broken\\Broken_1_1.adt: "},
        {"*Fixture*", "obj", 0, "exported 2 of 2 entries into OUT; ", ""},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.format);
        auto run = [&](const char* jobs) {
            const std::string out = *dir / ("out_jobs_" + std::string(c.format) + "_" + jobs);
            ProgramResult_t result =
                RunVellum({"export", "--all", dir->Path(), Archive(), out, c.mask, "--format", c.format, "--jobs", jobs});
            for (std::string* text : {&result.out, &result.err})
                for (size_t at; (at = text->find(out)) != std::string::npos;)
                    text->replace(at, out.size(), "OUT");
            return std::make_pair(result, FolderContents(out));
        };
        const auto [one, oneFiles] = run("1");
        EXPECT_EQ(one.exitCode, c.exitCode) << one.err;
        EXPECT_EQ(one.out.rfind(c.summary, 0), 0u) << one.out;
        EXPECT_EQ(one.err.rfind(c.err, 0), 0u) << one.err;
        EXPECT_EQ(one.err.empty(), *c.err == '\0') << one.err;
        const auto [many, manyFiles] = run("3");
        EXPECT_EQ(many.exitCode, one.exitCode);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.err, one.err);
        EXPECT_EQ(manyFiles, oneFiles);
        for (const auto& [path, bytes] : oneFiles)
            EXPECT_EQ(path.find(".vellum-batch"), std::string::npos) << path;
    }
}

// ---- The real samples ------------------------------------------------------

class RealWorldExport : public testing::Test {
protected:
    void SetUp() override
    {
        const std::map<std::string, std::string> files = {
            {"trolltent.wmo", "World\\wmo\\Tents\\trolltent.wmo"},
            {"trolltent_000.wmo", "World\\wmo\\Tents\\trolltent_000.wmo"},
            {"Azeroth_38_46.adt", "World\\Maps\\Azeroth\\Azeroth_38_46.adt"},
            {"Azeroth.wdt", "World\\Maps\\Azeroth\\Azeroth.wdt"}};
        CMpqBuilder builder;
        for (const auto& [file, entry] : files) {
            const std::vector<uint8_t> bytes = RealWorldFile(file);
            if (bytes.empty())
                GTEST_SKIP() << "the real sample " << file << " is not present";
            builder.Add(entry, std::vector<unsigned char>(bytes.begin(), bytes.end()));
        }
        ASSERT_TRUE(builder.Write(dir / "real.MPQ"));
    }
    ProgramResult_t Export(const std::string& entry, const std::string& out)
    {
        return RunVellum({"export", dir.Path(), dir / "real.MPQ", entry, out});
    }
    CTempDir dir;
};

TEST_F(RealWorldExport, TheTentsGroupComesOutWithItsDrawnTrianglesAndItsCollisionOnesWhenAsked)
{
    const std::string out = dir / "tent.glb";
    const ProgramResult_t result = Export("World\\wmo\\Tents\\trolltent.wmo", out);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // 1228 triangles in the group: 672 drawn, 556 for collisions only.
    EXPECT_NE(result.out.find("672 triangles (556 for collisions only left out)"), std::string::npos) << result.out;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});
    const ImportedModel_t imported = ImportWithAssimp(out);
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.Faces(), 672u);
    EXPECT_EQ(imported.BadIndices(), 0u);
    size_t vertices = 0;
    for (const ImportedMesh_t& mesh : imported.meshes)
        vertices += mesh.positions.size();
    EXPECT_LE(vertices, 1268u);
    EXPECT_GT(vertices, 0u);

    // Asked for, the collision-only triangles come as a part of their own:
    // every triangle of the group.
    const std::string whole = dir / "tent-collision.glb";
    const ProgramResult_t withCollision = RunVellum(
        {"export", dir.Path(), dir / "real.MPQ", "World\\wmo\\Tents\\trolltent.wmo", whole, "--collision"});
    ASSERT_EQ(withCollision.exitCode, 0) << withCollision.err;
    EXPECT_NE(withCollision.out.find("1228 triangles (556 of them for collisions only)"), std::string::npos)
        << withCollision.out;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{whole});
    const ImportedModel_t all = ImportWithAssimp(whole);
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.Faces(), 1228u);
    EXPECT_EQ(all.BadIndices(), 0u);
}

TEST_F(RealWorldExport, TheTilesChunksShareTheirEdgeHeights)
{
    const std::string out = dir / "tile.glb";
    const ProgramResult_t result = Export("World\\Maps\\Azeroth\\Azeroth_38_46.adt", out);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("256 chunks"), std::string::npos) << result.out;
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});
    const ImportedModel_t imported = ImportWithAssimp(out);
    ASSERT_TRUE(imported.ok) << imported.error;
    std::map<std::string, const ImportedMesh_t*> chunks;
    for (const ImportedMesh_t& mesh : imported.meshes)
        if (mesh.name.find(" chunk ") != std::string::npos)
            chunks[mesh.name.substr(mesh.name.find(" chunk ") + 7)] = &mesh;
    ASSERT_EQ(chunks.size(), 256u);
    for (const auto& [name, mesh] : chunks)
        ASSERT_EQ(mesh->positions.size(), 145u) << name;
    // Outer vertex (row, column) is MCVT's row * 17 + column. Chunk x + 1's
    // first column lies on chunk x's last, chunk y + 1's first row on y's last.
    // Heights (y) alike; across, the chunks' stored corners some thousand
    // yards out differ in their last float bits.
    const float Tolerance[3] = {0.01f, 1e-3f, 0.01f};
    unsigned shared = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const ImportedMesh_t& here = *chunks.at(std::to_string(x) + "_" + std::to_string(y));
            for (int k = 0; k <= 8; ++k) {
                if (x < 15) {
                    const ImportedMesh_t& east = *chunks.at(std::to_string(x + 1) + "_" + std::to_string(y));
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(here.positions[k * 17 + 8][c], east.positions[k * 17][c], Tolerance[c]);
                    ++shared;
                }
                if (y < 15) {
                    const ImportedMesh_t& south = *chunks.at(std::to_string(x) + "_" + std::to_string(y + 1));
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(here.positions[8 * 17 + k][c], south.positions[k][c], Tolerance[c]);
                    ++shared;
                }
            }
        }
    }
    EXPECT_EQ(shared, 2u * 15 * 16 * 9);
}

} // namespace

// ---- Placements and drawing ------------------------------------------------

namespace {

TEST(PlacementTransform, APlacedModelLandsOnTheTerrainPointItsRecordNames)
{
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(WorldFixtures::Adt_t());
    const World::Result<World::Adt_t> adt = World::CAdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(adt.Ok()) << adt.error;
    const float C = PlacementTransform::MapCentre;
    for (const World::AdtChunk_t* chunk : {&adt.value.Chunk(0, 0), &adt.value.Chunk(15, 9)}) {
        for (const int vertex : {0, 8, 144}) {
            const std::array<float, 3> world = World::CTerrainMeshBuilder::WorldPosition(*chunk, vertex);
            // The records measure x and z from the map's corner, y up.
            const std::array<float, 3> placed = PlacementTransform::Position({C - world[1], world[2], C - world[0]});
            EXPECT_NEAR(placed[0], world[0], 1e-2f);
            EXPECT_NEAR(placed[1], world[2], 1e-3f);
            EXPECT_NEAR(placed[2], -world[1], 1e-2f);
        }
    }
}

TEST(PlacementTransform, TheStoredYawTurnsAboutTheUpAxisAlone)
{
    for (const float yaw : {0.0f, 45.0f, 90.0f, 270.0f}) {
        const std::array<float, 4> q = PlacementTransform::Rotation({0.0f, yaw, 0.0f});
        EXPECT_NEAR(q[0], 0.0f, 1e-6f) << yaw;
        EXPECT_NEAR(q[2], 0.0f, 1e-6f) << yaw;
        EXPECT_NEAR(q[1] * q[1] + q[3] * q[3], 1.0f, 1e-5f) << yaw;
    }
    // A quarter turn more of yaw is a quarter turn more about y.
    const std::array<float, 4> a = PlacementTransform::Rotation({0, 10, 0}), b = PlacementTransform::Rotation({0, 100, 0});
    EXPECT_NEAR(std::atan2(b[1], b[3]) - std::atan2(a[1], a[3]), 3.14159265f / 4, 1e-4f);
    const std::array<float, 4> bad = PlacementTransform::Rotation({NAN, INFINITY, 0});
    EXPECT_TRUE(std::isfinite(bad[0]) && std::isfinite(bad[1]) && std::isfinite(bad[2]) && std::isfinite(bad[3]));
}

unsigned OpaquePixels(const std::string& path)
{
    const PngFile_t png = ReadPng(path);
    unsigned opaque = 0;
    for (size_t i = 3; i < png.rgba.size(); i += 4)
        opaque += png.rgba[i] != 0;
    return opaque;
}

} // namespace

TEST_F(WorldExport, RenderDrawsABuildingAndATileAsAModel)
{
    for (const char* entry : {Hut, "World\\Maps\\Fixture\\Fixture_32_32.adt"}) {
        SCOPED_TRACE(entry);
        const std::string out = Out("render.png");
        const ProgramResult_t result =
            RunVellum({"render", dir->Path(), Archive(), entry, out, "--size", "64x48", "--pitch", "30"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const PngFile_t png = ReadPng(out);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, 64u);
        EXPECT_EQ(png.height, 48u);
        EXPECT_GT(OpaquePixels(out), 64u * 48 / 10);
    }
    const ProgramResult_t missing =
        RunVellum({"render", dir->Path(), Archive(), "World\\wmo\\Nowhere.wmo", Out("none.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Nowhere.wmo"), std::string::npos) << missing.err;
}

TEST_F(RealWorldExport, RenderDrawsTheTent)
{
    const std::string out = dir / "tent.png";
    const ProgramResult_t result =
        RunVellum({"render", dir.Path(), dir / "real.MPQ", "World\\wmo\\Tents\\trolltent.wmo", out, "--size", "64x64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(OpaquePixels(out), 64u * 64 / 10);
}
