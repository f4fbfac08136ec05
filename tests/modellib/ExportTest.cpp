// End to end through the shipped library (with the real texture library)
// and through "vellum m2x": the demo cube and its textures.
#include "DemoContent.h"
#include "ModelObject.h"
#include "ModelTestSupport.h"
#include "ProgramRun.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The name inside the archive, with backslashes; it has to match an entry that
// DemoContent::AddModels adds.
const char* const CubeModel = "Creature\\DemoCube\\DemoCube.m2";

// Gives each test its own temporary directory with a freshly written demo archive in the data
// directory, so no test sees another's output.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The archive lies inside this directory, which therefore has to exist before the write.
        fs::create_directories(data);
        CMpqBuilder demo;
        DemoContent::AddModels(demo);
        std::string error;
        // A fatal failure here keeps the test body from running against a missing archive.
        ASSERT_TRUE(demo.Write(archive, &error)) << error;
    }

    // Has to stay the first member: members are initialised in order of declaration, and both
    // paths below are built from it.
    CTempDir dir;
    const std::string data = dir / "Data";
    const std::string archive = dir / "Data/demo.MPQ";
};

// Checks the signature and the width in the header only; the image data is not decoded.
bool IsPNG(const std::string& bytes, uint32_t width)
{
    // 24 bytes cover the 8-byte signature, the first chunk's length and type (4 each), then width
    // and height (4 each), so the reads at 16 to 19 stay inside.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return false;
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended where char
    // is signed, which would set the upper bits of the sum.
    const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    // PNG stores the width with its highest byte first: 00 00 00 40 gives 64.
    return (byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)) == width;
}

TEST_F(ExportTest, DemoCubeExportsWithPNGTextures)
{
    fs::create_directories(dir / "lib");
    CModelObject model;
    // The three calls build on each other: the data directory, then the model from the archive,
    // then the export. Each returns 0 on success, and a failure ends the test at once.
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(archive), Wide(CubeModel)));
    ASSERT_EQ(0, model.ToXFile(Wide(dir / "lib/DemoCube.m2.x")));
    const std::string x = ReadFileBytes(dir / "lib/DemoCube.m2.x");
    // Position 0 means that the file has to open with this text, not just contain it.
    EXPECT_EQ(0u, x.find("xof 0303txt 0032\nMaterial Material0 {\n"));
    EXPECT_NE(std::string::npos, x.find("    \"DemoCubeSide.blp.PNG\";\n"));
    EXPECT_NE(std::string::npos, x.find("    \"DemoCubeTop.blp.PNG\";\n"));
    EXPECT_NE(std::string::npos, x.find("Frame Frame0_0 {"));
    EXPECT_NE(std::string::npos, x.find("Frame Frame0_1 {"));
    EXPECT_NE(std::string::npos, x.find("      { Material1}\n"));
    // Only the path of the .x file was given, so this also shows that the textures are written
    // beside it.
    EXPECT_TRUE(IsPNG(ReadFileBytes(dir / "lib/DemoCubeSide.blp.PNG"), 64));
    EXPECT_TRUE(IsPNG(ReadFileBytes(dir / "lib/DemoCubeTop.blp.PNG"), 64));
}

TEST_F(ExportTest, CommandWritesTheSameFilesAsTheLibrary)
{
    // Texture names do not depend on the output's name, so each side needs its own folder or the
    // second export would overwrite the first one's textures.
    fs::create_directories(dir / "lib");
    fs::create_directories(dir / "cli");
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(archive), Wide(CubeModel)));
    ASSERT_EQ(0, model.ToXFile(Wide(dir / "lib/cube.x")));

    const ProgramResult_t run = RunVellum({"m2x", data, archive, CubeModel, dir / "cli/cube.x", "--quiet"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    for (const char* file : {"cube.x", "DemoCubeSide.blp.PNG", "DemoCubeTop.blp.PNG"}) {
        SCOPED_TRACE(file);
        const std::string expected = ReadFileBytes(dir / (std::string("lib/") + file));
        // Two empty files would compare equal, so the library's file has to hold something before
        // the comparison means anything.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, ReadFileBytes(dir / (std::string("cli/") + file)));
    }
}

TEST_F(ExportTest, CommandReportsEachFailureOnOneLine)
{
    struct Case_t {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Each case spoils one thing in an otherwise valid command. Exit code 1 stands for work that
    // failed, 2 for a wrong command line.
    const Case_t cases[] = {
        {"missing data directory", {"m2x", dir / "none", archive, CubeModel, dir / "a.x"}, 1,
         "vellum: cannot list data directory "},
        {"missing archive", {"m2x", data, dir / "none.MPQ", CubeModel, dir / "a.x"}, 1, "vellum: cannot load model "},
        {"model without a dot", {"m2x", data, archive, "Creature\\DemoCube\\DemoCube", dir / "a.x"}, 1,
         "vellum: cannot load model "},
        {"unwritable output", {"m2x", data, archive, CubeModel, dir / "none/a.x"}, 1, "vellum: cannot write "},
        {"too few arguments", {"m2x", data, archive, CubeModel}, 2, "usage: vellum m2x"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult_t run = RunVellum(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode);
        // Only the start is compared, as the paths that follow differ with the temporary
        // directory.
        EXPECT_EQ(0u, run.err.find(c.message)) << run.err;
        if (c.exitCode == 1) {
            // The first newline has to be the last character: in "abc\n" both sides are 3. For
            // empty output both sides would be npos, which the check of the message's start rules
            // out.
            EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line";
        }
    }
    // Help that was asked for goes to stdout with exit code 0, while the usage text after a wrong
    // command line goes to stderr.
    const ProgramResult_t help = RunVellum({"m2x", "--help"});
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(0u, help.out.find("usage: vellum m2x DATA_DIR ARCHIVE MODEL OUT\n"));
}

// Damaged models are refused with the reason, exit code 1 and no file, in
// every format: nothing a viewer or checker would refuse is written.
TEST_F(ExportTest, DamagedModelsAreRefusedAndNothingIsWritten)
{
    // A sound model and skin; each case below damages one of the two and leaves the other whole,
    // so the message can only come from that damage.
    const std::vector<unsigned char> model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "a.blp", "b.blp"));
    const std::vector<unsigned char> skin = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
    std::vector<unsigned char> hundred = model, endless = model, wideSkin = skin;
    hundred.resize(100);
    // The pair holds the count first and the offset 4 bytes later, so this changes the count
    // alone.
    M2Fixtures::PutU32(endless, M2Fixtures::SequencePair, 0x7FFFFFFF);
    // The first triangle's first corner: past the skin's vertex list.
    const uint32_t indices = M2Fixtures::GetU32(wideSkin, M2Fixtures::SkinIndexPair + 4);
    // 0xFFF0 is 65520, the vertex number the expected message names.
    M2Fixtures::PutU32(wideSkin, indices, 0xFFF0);
    struct Case_t {
        const char* what;
        std::vector<unsigned char> model, skin;
        const char* message;
    };
    const Case_t cases[] = {
        {"empty model", {}, skin, "vellum: cannot load model Bad\\Bad.m2: the file (0 bytes) is shorter"},
        {"100-byte model", hundred, skin, "vellum: cannot load model Bad\\Bad.m2: the file (100 bytes) is shorter"},
        {"sequence count 0x7FFFFFFF", endless, skin, "vellum: cannot load model Bad\\Bad.m2: the table of animations"},
        {"skin index outside the vertex list", model, wideSkin,
         "vellum: cannot load skin Bad\\Bad00.skin: a triangle names vertex 65520"},
    };
    for (const Case_t& c : cases) {
        // Every case rewrites the same archive path, so the command line stays the same and only
        // the contents change.
        const std::string bad = WriteArchive(dir / "bad.MPQ", {{"Bad\\Bad.m2", c.model}, {"Bad\\Bad00.skin", c.skin}});
        for (const char* extension : {".glb", ".gltf", ".obj", ".fbx", ".dae", ".x"}) {
            SCOPED_TRACE(std::string(c.what) + " " + extension);
            const std::string out = dir / (std::string("bad") + extension);
            const ProgramResult_t run = RunVellum({"m2x", data, bad, "Bad\\Bad.m2", out});
            EXPECT_EQ(1, run.exitCode);
            EXPECT_EQ(0u, run.err.find(c.message)) << run.err;
            EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line";
            // The output names recur from case to case, so a file written by one case would fail
            // the later ones too.
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

// One export sums itself up on stderr, as --all does on stdout; --quiet
// leaves the line out. MODEL may use "/".
TEST_F(ExportTest, SingleExportPrintsItsSummaryUnlessQuiet)
{
    // Given with "/", yet the summary below prints the name with backslashes, as the archive has
    // it.
    const ProgramResult_t run = RunVellum({"m2x", data, archive, "Creature/DemoCube/DemoCube.m2", dir / "cube.glb"});
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.out);
    EXPECT_EQ("exported Creature\\DemoCube\\DemoCube.m2 into " + (dir / "cube.glb") +
                  ": 2 meshes, 2 materials, 1 joint; 1 animation, 0 sequences in .anim files skipped, 0 textures not "
                  "found\n",
              run.err);
    const ProgramResult_t quiet = RunVellum({"m2x", data, archive, CubeModel, dir / "quiet.glb", "--quiet"});
    EXPECT_EQ(0, quiet.exitCode) << quiet.err;
    // Joined so that one comparison shows both streams empty.
    EXPECT_EQ("", quiet.out + quiet.err);
    // Silence alone could also mean that nothing was exported.
    EXPECT_TRUE(fs::exists(dir / "quiet.glb"));
}

// The skin file the model's name leads to is named when it is missing.
TEST_F(ExportTest, MissingSkinIsNamed)
{
    // The archive holds the model without any skin, so loading gets past the model and stops at
    // Cube00.skin, the model's name with "00.skin" in place of ".m2".
    const std::string lonely = WriteArchive(dir / "lonely.MPQ", {{"Lonely\\Cube.m2", M2Fixtures::ModelBytes(
                                                                                          M2Fixtures::Cube("C", "a.blp", "b.blp"))}});
    const ProgramResult_t run = RunVellum({"m2x", data, lonely, "Lonely\\Cube.m2", dir / "cube.glb"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(0u, run.err.find("vellum: cannot load skin Lonely\\Cube00.skin: ")) << run.err;
}

// A mask that matches the models' skins too takes only the models.
TEST_F(ExportTest, BatchTakesOnlyModelsWithinTheMask)
{
    const ProgramResult_t run = RunVellum({"m2x", "--all", data, archive, dir / "all", "*Cube*"});
    EXPECT_EQ(0, run.exitCode) << run.err;
    // "1 of 1" shows that other matching entries are left out of the total too, not counted as
    // failed models.
    EXPECT_EQ(0u, run.out.find("exported 1 of 1 models into ")) << run.out;
    // The archive's folders are kept below the output directory, and ".glb" is added to the full
    // name, after ".m2"; no format was asked for here.
    EXPECT_TRUE(fs::exists(dir / "all/Creature/DemoCube/DemoCube.m2.glb"));
}

} // namespace
