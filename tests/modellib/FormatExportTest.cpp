// Export to glTF, GLB, OBJ, FBX, COLLADA and .x through the shipped library
// (with the real texture library) and "vellum m2x": what users' tools read
// back. glTF files pass the Khronos validator; every file is read with
// assimp, with the expected meshes, faces and materials and no face index
// out of range. Real sample models are packed into an archive in the test.
#include "AssimpImport.h"
#include "DemoContent.h"
#include "GltfValidator.h"
#include "FolderContents.h"
#include "ModelObject.h"
#include "ModelTestSupport.h"
#include "ProgramRun.h"
#include "RealData.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* const CubeModel = "Creature\\DemoCube\\DemoCube.m2";
const std::vector<std::string> Formats = {".glb", ".gltf", ".obj", ".fbx", ".dae", ".x"};

bool IsGltf(const std::string& extension)
{
    return extension == ".glb" || extension == ".gltf";
}

// Wants more than the eight signature bytes, so a file with nothing after them fails. The
// signature has no zero byte, so the C string compares in full.
bool IsPNG(const std::string& bytes)
{
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

class FormatExportTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(data); }

    // Exports model from archive into its own folder; the file's path.
    std::string Export(const std::string& archive, const std::string& model, const std::string& name,
                       const std::string& extension, CModelObject::ExportReport_t* report = nullptr)
    {
        // The extension without its dot joins the name: "cube" and ".glb" give the folder cubeglb.
        // With one folder per format, a test can count what one export wrote, and no PNG stands in
        // for another format's.
        const std::string folder = dir / (name + extension.substr(1));
        fs::create_directories(folder);
        const std::string path = folder + "/" + name + extension;
        CModelObject exporter;
        // EXPECT rather than ASSERT, since the fatal form cannot be used in a function that
        // returns a string. After a failure the path still comes back, and the caller's own checks
        // have to stop the test.
        EXPECT_EQ(0, exporter.Init(Wide(data), true));
        EXPECT_EQ(0, exporter.LoadModel(Wide(archive), Wide(model)));
        EXPECT_EQ(0, exporter.ToFile(Wide(path))) << exporter.LastExport().error;
        if (report)
            *report = exporter.LastExport();
        return path;
    }

    // Declared before data, whose initializer builds a path from it; members are initialized in
    // the order of their declaration.
    CTempDir dir;
    const std::string data = dir / "Data";
};

// Compares what the exporter reports with what assimp reads back. The cube is two meshes, one with
// the side texture and one with the top texture, and has 12 triangles in all: six faces of two.
TEST_F(FormatExportTest, DemoCubeInEveryFormat)
{
    CMpqBuilder demo;
    DemoContent::AddModels(demo);
    const std::string archive = data + "/demo.MPQ";
    ASSERT_TRUE(demo.Write(archive));
    std::vector<std::string> gltf;
    for (const std::string& extension : Formats) {
        SCOPED_TRACE(extension);
        CModelObject::ExportReport_t report;
        const std::string path = Export(archive, CubeModel, "cube", extension, &report);
        EXPECT_EQ(2u, report.meshes);
        EXPECT_EQ(2u, report.textures);
        EXPECT_EQ(0u, report.texturesMissing);
        const ImportedModel_t read = ImportWithAssimp(path);
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_EQ(2u, read.meshes.size());
        EXPECT_EQ(12u, read.Faces());
        EXPECT_EQ(0u, read.BadIndices());
        // assimp's X importer reads a .x file's materials but not which mesh
        // names which (it resolves the names before it has the materials).
        EXPECT_EQ(2u, extension == ".x" ? read.materials : read.UsedMaterials());
        EXPECT_EQ(2u, report.materials);
        const std::string folder = fs::path(path).parent_path().string();
        // The .x export keeps .blp in the picture's name and appends .PNG, where the other formats
        // with separate pictures replace it by .png. The continue also passes over the mesh
        // textures, which assimp cannot tie to a .x mesh.
        if (extension == ".x") {
            EXPECT_TRUE(IsPNG(ReadFileBytes(folder + "/DemoCubeSide.blp.PNG")));
            continue;
        }
        std::vector<std::string> textures;
        for (const ImportedMesh_t& mesh : read.meshes)
            textures.push_back(mesh.texture);
        if (extension == ".glb") {
            // The PNGs travel inside; nothing lies beside the file.
            EXPECT_EQ(2u, read.embeddedTextures);
            EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
        } else {
            EXPECT_EQ((std::vector<std::string>{"DemoCubeSide.png", "DemoCubeTop.png"}), textures);
            EXPECT_TRUE(IsPNG(ReadFileBytes(folder + "/DemoCubeSide.png")));
            EXPECT_TRUE(IsPNG(ReadFileBytes(folder + "/DemoCubeTop.png")));
        }
        const bool animated = IsGltf(extension) || extension == ".fbx";
        // assimp's FBX reader (5.2) finds no animation in the binary FBX its
        // exporter writes; Blender reads its actions (BlenderImportTest).
        EXPECT_EQ(IsGltf(extension) ? 1u : 0u, read.animations);
        EXPECT_EQ(animated ? 1u : 0u, report.animations);
        if (IsGltf(extension))
            gltf.push_back(path);
    }
    // Makes sure that both glTF files got this far; an empty list would hold no file whose errors
    // could be counted.
    ASSERT_EQ(2u, gltf.size());
    VELLUM_EXPECT_VALID_GLTF(gltf);
}

// The real samples, each with its first skin; the penguin's repository has
// only its second, taken here as its first (its ranges fit the model).
struct RealSample_t {
    const char* model;
    // Stored in the archive under the model's stem and 00.skin, whatever number it has here:
    // creature01.skin becomes creature00.skin.
    const char* skin;
    size_t meshes;       // sub-meshes with a triangle
    unsigned faces;      // the skin's triangles
    // For tank.m2 this is 3 while textures is 4: one of its textures is no sub-mesh's material,
    // but the .x file lists it all the same.
    size_t materials;    // textures and render flags the sub-meshes use
    unsigned textures;   // the model's textures: the .x file's materials
    unsigned animations; // sequences with keys in the model
};

// GoogleTest finds this by argument-dependent lookup and prints the model's name; without it a
// parameter shows as a dump of its bytes, pointers included.
void PrintTo(const RealSample_t& sample, std::ostream* out)
{
    *out << sample.model;
}

class RealSampleExportTest : public FormatExportTest, public ::testing::WithParamInterface<RealSample_t> {};

TEST_P(RealSampleExportTest, EveryFormatReadsBackAndGltfPassesTheValidator)
{
    VELLUM_REQUIRE_REALDATA();
    const RealSample_t& sample = GetParam();
    const std::string stem = fs::path(sample.model).stem().string();
    const std::string model = "Real\\" + std::string(sample.model);
    const std::string archive = WriteArchive(data + "/real.MPQ", {{model, ReadRealFile(std::string("m2/") + sample.model)},
                                                                  {"Real\\" + stem + "00.skin",
                                                                   ReadRealFile(std::string("m2/") + sample.skin)}});
    std::vector<std::string> gltf;
    for (const std::string& extension : Formats) {
        SCOPED_TRACE(extension);
        CModelObject::ExportReport_t report;
        const std::string path = Export(archive, model, stem, extension, &report);
        EXPECT_EQ(sample.meshes, report.meshes);
        const ImportedModel_t read = ImportWithAssimp(path);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(sample.meshes, read.meshes.size());
        EXPECT_EQ(sample.faces, read.Faces());
        EXPECT_EQ(0u, read.BadIndices());
        if (extension == ".x")
            EXPECT_EQ(sample.textures, read.materials);
        else
            EXPECT_EQ(sample.materials, read.UsedMaterials());
        if (IsGltf(extension)) {
            // Sequences without keys do not count: tank.m2 has one sequence in its table, yet 0 is
            // expected. FBX is left out because assimp finds no animation in it.
            EXPECT_EQ(sample.animations, read.animations);
            EXPECT_EQ(sample.animations, report.animations);
            gltf.push_back(path);
        }
    }
    VELLUM_EXPECT_VALID_GLTF(gltf);
}

// The stem becomes the last part of the test's name. GoogleTest takes letters, digits and
// underscores there, so the whole file name with its dot would not do.
INSTANTIATE_TEST_SUITE_P(Samples, RealSampleExportTest,
                         ::testing::Values(RealSample_t{"Rabbit.m2", "Rabbit00.skin", 1, 107, 1, 1, 7},
                                           RealSample_t{"tank.m2", "tank00.skin", 3, 1469, 3, 4, 0},
                                           RealSample_t{"creature.m2", "creature01.skin", 3, 1050, 1, 2, 17}),
                         [](const ::testing::TestParamInfo<RealSample_t>& info) {
                             return fs::path(info.param.model).stem().string();
                         });

// Little-endian reads of the raw sample files, independent of the library.
uint32_t U32(const std::vector<unsigned char>& bytes, size_t at)
{
    return M2Fixtures::GetU32(bytes, at);
}

// The low byte comes first: 0x34, 0x12 gives 0x1234. There is no range check, so both bytes must
// lie inside the vector.
uint16_t U16(const std::vector<unsigned char>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Header byte 64 holds the offset of the vertex table, whose 48-byte records begin with three
// floats; vertex 2 starts 96 bytes into the table. memcpy avoids an unaligned float read but keeps
// the byte order, so this needs a little-endian machine.
std::array<float, 3> Position(const std::vector<unsigned char>& m2, uint32_t vertex)
{
    std::array<float, 3> p{};
    std::memcpy(p.data(), &m2[U32(m2, 64) + vertex * 48], 12);
    return p;
}

// Rabbit00.skin's vertex list is a full permutation: each exported triangle
// has the corners its list implies, in the .x file (model axes; assimp reads
// .x files as left-handed: z negated, corners reversed) and in the .glb
// (Y up: (x, y, z) as (x, z, -y)).
TEST_F(FormatExportTest, RabbitTrianglesFollowTheSkinsVertexList)
{
    VELLUM_REQUIRE_REALDATA();
    const std::vector<unsigned char> m2 = ReadRealFile("m2/Rabbit.m2");
    const std::vector<unsigned char> skin = ReadRealFile("m2/Rabbit00.skin");
    ASSERT_FALSE(m2.empty());
    ASSERT_FALSE(skin.empty());
    const std::string archive =
        WriteArchive(data + "/rabbit.MPQ", {{"Rabbit.m2", m2}, {"Rabbit00.skin", skin}});
    std::vector<std::array<std::array<float, 3>, 3>> expected;
    // The skin's header holds the vertex list's offset at byte 8, the index count at 12 and the
    // indices' offset at 16.
    const uint32_t list = U32(skin, 8), indices = U32(skin, 16), indexCount = U32(skin, 12);
    for (uint32_t t = 0; t + 3 <= indexCount; t += 3) {
        std::array<std::array<float, 3>, 3> corners;
        // Two steps lead to a corner: the index picks an entry of the vertex list, and that entry
        // names the model's vertex. Both are two bytes wide. Taking the index itself as a vertex
        // number would give wrong corners wherever the list is not in order.
        for (int c = 0; c < 3; ++c)
            corners[c] = Position(m2, U16(skin, list + 2 * U16(skin, indices + 2 * (t + c))));
        expected.push_back(corners);
    }
    ASSERT_EQ(107u, expected.size());

    for (const std::string extension : {".x", ".glb"}) {
        SCOPED_TRACE(extension);
        const ImportedModel_t read = ImportWithAssimp(Export(archive, "Rabbit.m2", "rabbit", extension));
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_EQ(1u, read.meshes.size());
        const ImportedMesh_t& mesh = read.meshes[0];
        ASSERT_EQ(expected.size(), mesh.faces.size());
        size_t matching = 0;
        for (size_t t = 0; t < expected.size(); ++t) {
            bool same = true;
            const bool x = extension == std::string(".x");
            for (int c = 0; c < 3; ++c) {
                // Undoes assimp's reversal for .x: corner 0 is compared with the face's corner 2.
                std::array<float, 3> p = mesh.positions[mesh.faces[t][x ? 2 - c : c]];
                // Turns the position back into model axes. The point (1, 2, 3) stands in the .glb
                // as (1, 3, -2), and taking p0, -p2, p1 gives (1, 2, 3) again. From the .x file it
                // arrives as (1, 2, -3), and only z changes sign.
                p = x ? std::array<float, 3>{p[0], p[1], -p[2]} : std::array<float, 3>{p[0], -p[2], p[1]};
                for (int k = 0; k < 3; ++k)
                    same = same && std::fabs(p[k] - expected[t][c][k]) < 1e-5f;
            }
            matching += same ? 1 : 0;
        }
        EXPECT_EQ(expected.size(), matching);
    }
}

// tank.m2's texture lookup is [0, 1, 3, 2]: its second sub-mesh shows the
// fourth texture and its third the third.
TEST_F(FormatExportTest, TankSubMeshesGetTheTexturesOfItsLookup)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string folder = "WORLD\\KHAZMODAN\\IRONFORGE\\PASSIVEDOODADS\\STEAMTANK\\";
    const std::string archive = WriteArchive(
        data + "/tank.MPQ",
        {{"tank.m2", ReadRealFile("m2/tank.m2")},
         {"tank00.skin", ReadRealFile("m2/tank00.skin")},
         {folder + "IRONFORGESTEAMTANK01.BLP", M2Fixtures::Texture(8, false)},
         {"WORLD\\GENERIC\\GOBLIN\\PASSIVEDOODADS\\GOBLINMACHINERY\\ARMORREFLECT01.BLP", M2Fixtures::Texture(8, false)},
         {folder + "IRONFORGESTEAMTANK02.BLP", M2Fixtures::Texture(8, false)},
         {folder + "GRYPHONHEAD.BLP", M2Fixtures::Texture(8, false)}});
    // In the order of the sub-meshes. The lookup's last two entries, 3 and 2, lead to GRYPHONHEAD
    // and IRONFORGESTEAMTANK02; without the lookup these two would change places.
    const std::vector<std::string> textures = {"IRONFORGESTEAMTANK01.png", "GRYPHONHEAD.png",
                                               "IRONFORGESTEAMTANK02.png"};
    // .glb is not in the list because its pictures are embedded, and .x because assimp does not
    // tie its materials to meshes; the .x file is searched as text below.
    for (const std::string extension : {".gltf", ".obj", ".fbx", ".dae"}) {
        SCOPED_TRACE(extension);
        const ImportedModel_t read = ImportWithAssimp(Export(archive, "tank.m2", "tank", extension));
        ASSERT_TRUE(read.ok) << read.error;
        std::vector<std::string> used;
        for (const ImportedMesh_t& mesh : read.meshes)
            used.push_back(fs::path(mesh.texture).filename().string());
        EXPECT_EQ(textures, used);
    }
    const std::string x = ReadFileBytes(Export(archive, "tank.m2", "tank", ".x"));
    // The numbers after Material are places in the model's texture table, hence 0, 3, 2. The
    // closing brace keeps Material3 from matching a longer number such as Material30.
    const std::vector<std::pair<std::string, std::string>> frames = {
        {"Frame Frame0_0 {", "{ Material0}"}, {"Frame Frame0_1 {", "{ Material3}"}, {"Frame Frame0_2 {", "{ Material2}"}};
    for (const auto& [frame, material] : frames) {
        const size_t at = x.find(frame);
        ASSERT_NE(std::string::npos, at) << frame;
        // Both searches start at the frame. If its first material is another one, the second
        // search ends further on or finds nothing, and the positions differ.
        EXPECT_EQ(x.find("{ Material", at), x.find(material, at)) << frame;
    }
    EXPECT_NE(std::string::npos, x.find("\"GRYPHONHEAD.BLP.PNG\";"));
}

// Tracks whose keys lie in .anim files are counted, not written.
TEST_F(FormatExportTest, SequencesInAnimFilesAreSkippedAndCounted)
{
    M2Fixtures::Model_t model = M2Fixtures::Cube("Hop", "Tex\\A.blp", "Tex\\B.blp");
    M2Fixtures::Bone_t bone;
    // One key list per sequence. The first has keys at 0 and 100 that move the bone from (0, 0, 0)
    // to (0, 0, 1); the other two are empty.
    bone.translation.times = {{0, 100}, {}, {}};
    bone.translation.values = {{0, 0, 0, 0, 0, 1}, {}, {}};
    model.bones = {bone};
    // The first sequence has flag 0x20 and its keys in the model, so it is the one animation
    // written. The others have flags 0 and are the two counted as lying in .anim files; the
    // archive holds no such file, and the export still succeeds.
    model.sequences = {{0, 0, 100, 0x20}, {4, 0, 100, 0x0}, {5, 0, 100, 0x0}};
    const std::string archive = WriteArchive(data + "/hop.MPQ", {{"Hop.m2", M2Fixtures::ModelBytes(model)},
                                                                 {"Hop00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin())}});
    CModelObject::ExportReport_t report;
    const std::string path = Export(archive, "Hop.m2", "hop", ".glb", &report);
    EXPECT_EQ(1u, report.animations);
    EXPECT_EQ(2u, report.sequencesInAnimFiles);
    EXPECT_EQ(2u, report.texturesMissing);
    // One path only: the preprocessor would split a braced list at its comma into two macro
    // arguments.
    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{path});
}

// Names in the model are bytes; in glTF they are UTF-8 (Latin-1 taken as
// such), and the PNG files are named alike.
TEST_F(FormatExportTest, NamesThatAreNotUTF8)
{
    M2Fixtures::Model_t model = M2Fixtures::Cube("B\xE4r", "Tex\\Gr\xFCn.blp", "Tex\\Blau.blp");
    const std::string archive = WriteArchive(data + "/names.MPQ", {{"Bear.m2", M2Fixtures::ModelBytes(model)},
                                                                   {"Bear00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin())},
                                                                   {"Tex\\Gr\xFCn.blp", M2Fixtures::Texture(8, false)}});
    std::vector<std::string> gltf;
    for (const std::string extension : {".gltf", ".glb"})
        gltf.push_back(Export(archive, "Bear.m2", "bear", extension));
    // Export joined "bear" and "gltf" to name the folder. The byte 0xFC has become the UTF-8 pair
    // 0xC3 0xBC in the file name, though the archive holds the texture under the single byte.
    EXPECT_TRUE(IsPNG(ReadFileBytes(dir / "beargltf/Gr\xC3\xBCn.png")));
    VELLUM_EXPECT_VALID_GLTF(gltf);
}

TEST_F(FormatExportTest, UnknownExtensionsAndUnwritablePathsFail)
{
    CMpqBuilder demo;
    DemoContent::AddModels(demo);
    const std::string archive = data + "/demo.MPQ";
    ASSERT_TRUE(demo.Write(archive));
    CModelObject exporter;
    ASSERT_EQ(0, exporter.Init(Wide(data), true));
    ASSERT_EQ(0, exporter.LoadModel(Wide(archive), Wide(CubeModel)));
    // The last extension decides, so cube.glb.txt is refused, and a format's name without a dot is
    // not an extension.
    for (const char* name : {"cube.blend", "cube", "cube.glb.txt", "glb"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(-1, exporter.ToFile(Wide(dir / name)));
        EXPECT_FALSE(exporter.LastExport().error.empty());
        EXPECT_FALSE(CModelObject::IsExportFormat(Wide(name)));
    }
    EXPECT_TRUE(fs::is_directory(dir / "Data")) << "nothing else was written";
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
    for (const std::string& extension : Formats) {
        SCOPED_TRACE(extension);
        // The format is known here; the export fails because the folder does not exist, and ToFile
        // does not create it. IsExportFormat says yes to a bare name with the same extension.
        EXPECT_EQ(-1, exporter.ToFile(Wide(dir / ("missing/cube" + extension))));
        EXPECT_TRUE(CModelObject::IsExportFormat(Wide("CUBE" + extension)));
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// "vellum m2x" picks the format by the output's extension; --all exports
// every model of an archive, as .glb unless --format says otherwise.
class M2XCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data);
        CMpqBuilder demo;
        DemoContent::AddModels(demo);
        ASSERT_TRUE(demo.Write(archive));
    }

    CTempDir dir;
    const std::string data = dir / "Data";
    const std::string archive = dir / "Data/demo.MPQ";
};

TEST_F(M2XCommandTest, TheOutputsExtensionPicksTheFormat)
{
    for (const std::string& extension : Formats) {
        SCOPED_TRACE(extension);
        const std::string out = dir / ("one" + extension.substr(1));
        fs::create_directories(out);
        const ProgramResult_t run = RunVellum({"m2x", data, archive, CubeModel, out + "/Cube" + extension, "--quiet"});
        EXPECT_EQ(0, run.exitCode) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        const ImportedModel_t read = ImportWithAssimp(out + "/Cube" + extension);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(2u, read.meshes.size());
    }
    // The extension is matched without regard to case.
    const ProgramResult_t upper = RunVellum({"m2x", data, archive, CubeModel, dir / "UPPER.GLB"});
    EXPECT_EQ(0, upper.exitCode) << upper.err;
    for (const char* out : {"cube.blend", "cube", "cube.x.txt"}) {
        SCOPED_TRACE(out);
        const ProgramResult_t run = RunVellum({"m2x", data, archive, CubeModel, dir / out});
        // Exit code 2 stands for a wrong command line and comes with the usage text; a model that
        // fails to export gives 1, as the next test shows.
        EXPECT_EQ(2, run.exitCode);
        EXPECT_NE(std::string::npos, run.err.find("usage: vellum m2x")) << run.err;
        EXPECT_FALSE(fs::exists(dir / out));
    }
}

// The archive is written anew with three models: the demo cube, Other with its skin, and Broken
// without one. Broken fails, yet the other two are exported and the summary counts all three.
TEST_F(M2XCommandTest, AllExportsEveryModelWithASummary)
{
    CMpqBuilder more;
    DemoContent::AddModels(more);
    more.Add("Creature\\Other\\Other.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Other", "a.blp", "b.blp")));
    more.Add("Creature\\Other\\Other00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    more.Add("Creature\\Broken\\Broken.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Broken", "a.blp", "b.blp")));
    ASSERT_TRUE(more.Write(archive));

    const ProgramResult_t run = RunVellum({"m2x", "--all", data, archive, dir / "out"});
    EXPECT_EQ(1, run.exitCode) << "a model without its skin fails: " << run.err;
    // The animation is the demo cube's; the two textures not found are a.blp and b.blp of Other.
    // Broken names the same two but adds nothing, since it is not exported.
    EXPECT_EQ("exported 2 of 3 models into " + (dir / "out") +
                  ", 1 failed; 1 animation, 0 sequences in .anim files skipped, 2 textures not found\n",
              run.out);
    EXPECT_NE(std::string::npos, run.err.find("cannot export Creature\\Broken\\Broken.m2")) << run.err;
    // The archive path becomes folders, and the format is appended to the whole name: DemoCube.m2
    // gives DemoCube.m2.glb.
    EXPECT_TRUE(fs::exists(dir / "out/Creature/DemoCube/DemoCube.m2.glb"));
    EXPECT_TRUE(fs::exists(dir / "out/Creature/Other/Other.m2.glb"));

    const ProgramResult_t obj =
        RunVellum({"m2x", "--all", data, archive, dir / "obj", "*DemoCube*.m2", "--format", "obj"});
    EXPECT_EQ(0, obj.exitCode) << obj.err;
    EXPECT_EQ(0u, obj.out.find("exported 1 of 1 models into ")) << obj.out;
    EXPECT_TRUE(fs::exists(dir / "obj/Creature/DemoCube/DemoCube.m2.obj"));
    EXPECT_TRUE(IsPNG(ReadFileBytes(dir / "obj/Creature/DemoCube/DemoCubeTop.png")));

    const ProgramResult_t bad = RunVellum({"m2x", "--all", data, archive, dir / "bad", "--format", "blend"});
    EXPECT_EQ(2, bad.exitCode);
    EXPECT_FALSE(fs::exists(dir / "bad"));
}

// Each worker reads through a model library of its own; the files (models
// and the textures beside them) and the summary are those of one job.
TEST_F(M2XCommandTest, AllWritesTheSameWhateverTheJobCount)
{
    CMpqBuilder more;
    DemoContent::AddModels(more);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Copy" + std::to_string(i);
        // Six copies and the demo cube make seven models. Each copy finds its side texture at the
        // demo cube's path and misses the other, which does not fail the export.
        more.Add("Creature\\" + name + "\\" + name + ".m2",
                 M2Fixtures::ModelBytes(M2Fixtures::Cube(name, "Creature\\DemoCube\\DemoCubeSide.blp", "missing.blp")));
        more.Add("Creature\\" + name + "\\" + name + "00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    }
    ASSERT_TRUE(more.Write(archive));
    for (const char* format : {"glb", "obj"}) {
        SCOPED_TRACE(format);
        const std::string one = dir / (std::string("one.") + format), three = dir / (std::string("three.") + format);
        const ProgramResult_t first = RunVellum({"m2x", "--all", data, archive, one, "--format", format, "--jobs", "1"});
        const ProgramResult_t many = RunVellum({"m2x", "--all", data, archive, three, "--format", format, "--jobs", "3"});
        EXPECT_EQ(0, first.exitCode) << first.err;
        EXPECT_EQ(0, many.exitCode) << many.err;
        EXPECT_NE(std::string::npos, first.out.find("exported 7 of 7 models")) << first.out;
        // The summary names the output folder before its semicolon, and the two folders differ, so
        // only the counts after it are compared.
        EXPECT_EQ(first.out.substr(first.out.find(';')), many.out.substr(many.out.find(';')));
        const auto files = FolderContents(one);
        EXPECT_EQ(files, FolderContents(three));
        // Two empty listings would be equal as well; asking for at least one file per model rules
        // that out.
        EXPECT_GE(files.size(), 7u);
    }
}

} // namespace
