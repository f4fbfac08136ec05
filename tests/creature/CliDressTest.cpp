// `vellum m2x` and `vellum render` dressing a creature: the skins of a display
// (or named with --skin) fill the textures of types 11 to 13, the animations
// carry their names, and a display or table that cannot serve stops the
// command before anything is written.
#include "BLP2PNGObject.h"
#include "CreatureFixtures.h"
#include "GltfValidator.h"
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "ProgramRun.h"
#include "RealData.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The last test reads its model, tables and skin from subfolders of this directory (m2, dbc, blp);
// the other tests build their files from fixtures.
const std::string Real = VELLUM_REALDATA_DIR;
const char* const Rabbit = "Creature\\Rabbit\\Rabbit.m2";
const char* const Cube = "Creature\\Cube\\Cube.m2";

// Copies by length, so zero bytes inside a binary table read into a string survive.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A client's data folder: models and textures in common.MPQ, the tables in the locale archive.
void WriteFolder(const CTempDir& dir, const std::map<std::string, std::vector<unsigned char>>& models,
                 const std::map<std::string, std::string>& tables)
{
    // Both archives are written even when a map is empty: a case without tables still gets a
    // locale archive, just with nothing in it.
    CMpqBuilder common, locale;
    for (const auto& [name, bytes] : models)
        common.Add(name, bytes);
    for (const auto& [name, bytes] : tables)
        locale.Add(name, Bytes(bytes));
    std::string error;
    // A fatal assertion needs a function returning void, and it leaves just this helper: the
    // calling test goes on after a failure here.
    ASSERT_TRUE(common.Write(dir / "common.MPQ", &error)) << error;
    // Made before the write below, which puts the locale archive inside it.
    std::filesystem::create_directory(dir / "enUS");
    ASSERT_TRUE(locale.Write(dir / "enUS/locale-enUS.MPQ", &error)) << error;
}

// The cube with its top's texture left to the game (type 11, no name): the
// sides keep Tex\Side.blp. The folder holds the skin "CubeFur" only.
std::map<std::string, std::vector<unsigned char>> CubeFiles()
{
    // The empty third argument is the name of the top's texture, and that texture has index 1.
    // With type 11 it takes the first of a display's three skin names; types 12 and 13 would take
    // the second and third.
    M2Fixtures::Model_t model = M2Fixtures::Cube("Cube", "Tex\\Side.blp", "");
    model.textures[1].type = 11;
    // The fur lies in the model's own folder because a display holds a bare name: CubeFur is
    // looked up as Creature\Cube\CubeFur.blp. No file is called CubeGone, which is what makes
    // display 41 lack its skin.
    return {{Cube, M2Fixtures::ModelBytes(model)},
            {"Creature\\Cube\\Cube00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin())},
            {"Tex\\Side.blp", M2Fixtures::Texture(4, false)},
            {"Creature\\Cube\\CubeFur.blp", M2Fixtures::Texture(8, false)}};
}

// Row 7 is the cube, spelled with other slashes, case and suffix than the archive entry, so its
// displays are found just when paths are compared loosely. Row 8 is another model, there to own a
// display that is not the cube's.
const std::string CubeModelData = CreatureFixtures::ModelData({{7, "creature/cube/CUBE.MDX"}, {8, "Creature\\Fox\\Fox.mdx"}});
// Display 40 comes first in the table but belongs to model 8, so the cube's first display is 41.
// Taking the first record without looking at its model id would pick the fox's.
const std::string CubeDisplays = CreatureFixtures::DisplayInfo(
    {{40, 8, {"Fox", "", ""}}, {41, 7, {"CubeGone", "", ""}}, {42, 7, {"CubeFur", "", ""}}});

std::map<std::string, std::string> CubeTables()
{
    return {{"DBFilesClient\\CreatureModelData.dbc", CubeModelData},
            {"DBFilesClient\\CreatureDisplayInfo.dbc", CubeDisplays}};
}

// Uses EXPECT since a function returning a value cannot hold a fatal assertion; after a failed
// load the caller's own comparison of images fails too. Loading also decodes the embedded images,
// which the rabbit's pixel comparison needs.
tinygltf::Model ReadGlb(const std::string& path)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, path)) << error;
    return model;
}

// Keeps the file's order and any duplicates; a caller that does not care about the order sorts the
// result.
std::vector<std::string> ImageNames(const tinygltf::Model& model)
{
    std::vector<std::string> names;
    for (const tinygltf::Image& image : model.images)
        names.push_back(image.name);
    return names;
}

TEST(CliDress, DisplaysChooseTheSkinTheTexturesOfType11Take)
{
    CTempDir dir;
    WriteFolder(dir, CubeFiles(), CubeTables());

    struct Case_t {
        std::vector<std::string> options;
        std::vector<std::string> images;   // the embedded images' names
        std::string err;                   // what stderr holds
    };
    // Without an option the cube takes display 41, while 0 asks for no display, so the top stays
    // plain with nothing said. The skin list is split at commas: ",Nothing" leaves type 11 empty
    // and gives "Nothing" to type 12.
    const std::vector<Case_t> cases = {
        // The first display of the model names a skin no archive holds: said, the top stays plain.
        {{}, {"Side.png"}, "vellum: skin texture Creature\\Cube\\CubeGone.blp (display 41) not found: its parts stay plain\n"},
        {{"--display", "42"}, {"Side.png", "CubeFur.png"}, ""},
        {{"--display", "0"}, {"Side.png"}, ""},
        {{"--skin", "CubeFur"}, {"Side.png", "CubeFur.png"}, ""},
        {{"--skin", ",Nothing"}, {"Side.png"}, ""},   // type 12 is not in the model: nothing to say
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        // The cases share one folder and one output path, so each run replaces the cube.glb of the
        // run before. The --quiet option still lets the note about a missing skin through, as the
        // first case expects.
        std::vector<std::string> args{"m2x", dir.Path(), dir.Path(), Cube, dir / "cube.glb", "--quiet"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult_t result = RunVellum(args);
        // Fatal, because after a failed run the code below would read the previous case's cube.glb
        // and judge the wrong file.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, c.err);
        std::vector<std::string> names = ImageNames(ReadGlb(dir / "cube.glb"));
        std::vector<std::string> wanted = c.images;
        // Both lists are sorted, so the order of embedding does not count, but an image embedded
        // twice still fails the comparison.
        std::sort(names.begin(), names.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted);
    }

    // The skin's file name is the exported texture's.
    const ProgramResult_t files = RunVellum({"m2x", dir.Path(), dir.Path(), Cube, dir / "cube.obj", "--display", "42"});
    ASSERT_EQ(files.exitCode, 0) << files.err;
    // An .obj cannot embed images, so the texture has to appear as a PNG beside it.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "CubeFur.png"));
}

// One reason to refuse, tried with both commands. The text in what also becomes part of the test's
// name, so it may hold letters and digits but no spaces. An exit code of 1 stands for data that
// cannot serve, 2 for a command line that makes no sense.
struct Refusal_t {
    const char* what;
    std::map<std::string, std::string> tables;
    std::vector<std::string> options;
    int exitCode;
    std::string message;   // what stderr says
};

// gtest finds this function by argument type and prints the short name in place of the struct's
// contents.
void PrintTo(const Refusal_t& param, std::ostream* out)
{
    *out << param.what;
}

class CliDressRefusal : public testing::TestWithParam<Refusal_t> {};

TEST_P(CliDressRefusal, WritesNothingAndSaysWhy)
{
    CTempDir dir;
    WriteFolder(dir, CubeFiles(), GetParam().tables);
    // The loop variable is a std::string on purpose: the list holds character pointers, and the
    // comparison with "m2x" below has to compare text, not addresses.
    for (const std::string command : {"m2x", "render"}) {
        SCOPED_TRACE(command);
        const std::string out = dir / (command == "m2x" ? "cube.glb" : "cube.png");
        std::vector<std::string> args{command, dir.Path(), dir.Path(), Cube, out};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        const ProgramResult_t result = RunVellum(args);
        EXPECT_EQ(result.exitCode, GetParam().exitCode);
        // Searched for as a part of stderr, so a case may give just the start of a message. An
        // empty message is found at position 0, which leaves the exit code and the absent file as
        // the check.
        EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
        // The folder is new for each case and the two commands write different names, so a file
        // found here can only come from this run.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// WrongLayout passes no option: a table that is present but unreadable stops even a plain export,
// whereas absent tables matter just when a display is asked for. Four skins are one more than the
// types 11 to 13 can take, and --display and --skin exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDressRefusal,
    testing::Values(
        Refusal_t{"NotTheModelsDisplay", CubeTables(), {"--display", "40"}, 1,
                  "vellum: display 40 is not one of Creature\\Cube\\Cube.m2's displays (vellum displays lists them)\n"},
        Refusal_t{"WrongLayout",
                  {{"DBFilesClient\\CreatureModelData.dbc", CubeModelData},
                   {"DBFilesClient\\CreatureDisplayInfo.dbc",
                    CreatureFixtures::ShortDisplayInfo({{42, 7, {"CubeFur", "", ""}}})}},
                  {}, 1, "vellum: DBFilesClient\\CreatureDisplayInfo.dbc has 5 fields in 20 bytes a record, which fits no"},
        Refusal_t{"NoTablesForAGivenDisplay", {}, {"--display", "42"}, 1,
                  "vellum: cannot dress Creature\\Cube\\Cube.m2 as display 42: no DBFilesClient\\CreatureModelData.dbc"},
        Refusal_t{"DisplayNoNumber", CubeTables(), {"--display", "fur"}, 2,  ": --display takes a display id (0 for none): fur\n"},
        Refusal_t{"DisplayAndSkin", CubeTables(), {"--display", "42", "--skin", "CubeFur"}, 2, ""},
        Refusal_t{"FourSkins", CubeTables(), {"--skin", "a,b,c,d"}, 2, ""}),
    [](const testing::TestParamInfo<Refusal_t>& info) { return std::string(info.param.what); });

// The counterpart of NoTablesForAGivenDisplay: with no display asked for, absent tables are no
// error and not even worth a note, and the type 11 texture simply has no image.
TEST(CliDress, WithoutTablesTheModelIsExportedAsStored)
{
    CTempDir dir;
    WriteFolder(dir, CubeFiles(), {});
    const ProgramResult_t result = RunVellum({"m2x", dir.Path(), dir.Path(), Cube, dir / "cube.glb", "--quiet"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ImageNames(ReadGlb(dir / "cube.glb")), std::vector<std::string>{"Side.png"});
}

// Compares whole PNG files. That the skin changes the picture is proved by two things together:
// display 42 differs from display 0, and a second run of 42 gives the same bytes, so the
// difference is no chance variation between runs.
TEST(CliDress, RenderDrawsTheChosenSkin)
{
    CTempDir dir;
    WriteFolder(dir, CubeFiles(), CubeTables());
    ProgramOptions_t options;
    // These variables choose the display server and the GL driver, so the session the tests run in
    // should not decide how the picture is made.
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "EGL_PLATFORM"};
    // From above, where the top's texture is type 11.
    const auto draw = [&](const std::string& display, const std::string& name) {
        const ProgramResult_t result = RunVellum({"render", dir.Path(), dir.Path(), Cube, dir / name, "--size", "64x64",
                                                  "--pitch", "90", "--display", display},
                                                 options);
        // Not fatal, since the lambda returns a value.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadFileBytes(dir / name);
    };
    const std::string dressed = draw("42", "dressed.png");
    // Checked first, because two empty results would compare equal below. The comparisons use
    // EXPECT_TRUE so that a failure does not print whole PNG files.
    ASSERT_FALSE(dressed.empty());
    EXPECT_TRUE(dressed != draw("0", "plain.png"));
    EXPECT_TRUE(dressed == draw("42", "again.png"));
}

// A batch working on several models at once says each model's notes with
// its turn, so stderr is one job's whatever the job count; a broken table is
// said once, with the first model. Among the models whose skin is missing
// sits one that cannot be read (no skin file): its failure line comes in its
// turn too.
TEST(CliDress, ABatchSaysTheNotesOfOneJobWhateverTheJobCount)
{
    CTempDir dir;
    std::map<std::string, std::vector<unsigned char>> files;
    std::vector<CreatureFixtures::ModelRow_t> modelRows;
    std::vector<CreatureFixtures::DisplayRow_t> displayRows;
    M2Fixtures::Model_t model = M2Fixtures::Cube("Cube", "Tex\\Side.blp", "");
    model.textures[1].type = 11;
    // Model i gets model row i + 1 and display 100 + i. Cube3, for example, has row 4 and display
    // 103 with the skin Cube3Gone, which no archive holds, so each of the eight models causes one
    // note.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Cube" + std::to_string(i), folder = "Creature\\" + name + "\\";
        files[folder + name + ".m2"] = M2Fixtures::ModelBytes(model);
        files[folder + name + "00.skin"] = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
        modelRows.push_back({i + 1, folder + name + ".mdx"});
        displayRows.push_back({100 + i, i + 1, {name + "Gone", "", ""}});
    }
    // By name this one falls between Cube3 and Cube4, so its failure line has to come out amid the
    // other models' notes and not at either end.
    files["Creature\\Cube3b\\Cube3b.m2"] = M2Fixtures::ModelBytes(model);   // no skin
    files["Tex\\Side.blp"] = M2Fixtures::Texture(4, false);
    // The animation table has the right signature, but its 11 bytes are too few for the 20-byte
    // header, so it counts as broken and not as missing.
    WriteFolder(dir, files,
                {{"DBFilesClient\\CreatureModelData.dbc", CreatureFixtures::ModelData(modelRows)},
                 {"DBFilesClient\\CreatureDisplayInfo.dbc", CreatureFixtures::DisplayInfo(displayRows)},
                 {"DBFilesClient\\AnimationData.dbc", "WDBC broken"}});

    // Counts the places where part occurs, moving on one character after each find; part must not
    // be empty.
    auto count = [](const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    ProgramOptions_t options;
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "EGL_PLATFORM"};
    for (const std::string command : {"m2x", "export", "render"}) {
        SCOPED_TRACE(command);
        auto run = [&](const char* jobs) {
            // The output folder carries the job count, as in m2x1 and m2x3, so the second run does
            // not meet the files of the first. Since stderr must match between the two, it cannot
            // mention that folder or the count.
            std::vector<std::string> args{command, "--all", dir.Path(), dir.Path(), dir / (command + jobs), "*.m2",
                                          "--jobs", jobs};
            // The pictures themselves are not looked at, so a small size is enough.
            if (command == "render")
                args.insert(args.end(), {"--size", "16x16"});
            const ProgramResult_t result = RunVellum(args, options);
            // Cube3b alone causes the 1: a missing skin texture is a note and not a failure, but
            // one model that fails decides the exit code of the whole batch.
            EXPECT_EQ(result.exitCode, 1) << result.err;
            return result.err;
        };
        const std::string one = run("1");
        for (int i = 0; i < 8; ++i) {
            const std::string name = "Cube" + std::to_string(i);
            EXPECT_EQ(count(one, "vellum: skin texture Creature\\" + name + "\\" + name + "Gone.blp (display " +
                                     std::to_string(100 + i) + ") not found: its parts stay plain\n"),
                      1u)
                << one;
        }
        EXPECT_EQ(count(one, "AnimationData.dbc"), 1u) << one;
        EXPECT_EQ(count(one, "Creature\\Cube3b\\Cube3b.m2: cannot load skin"), 1u) << one;
        // Compares the full text, order included. With three jobs the models may finish in any
        // order, so notes printed as they arise would fail here now and then.
        EXPECT_EQ(run("3"), one);
    }
}

bool HaveRealRabbit()
{
    return HaveRealData() && std::filesystem::is_regular_file(Real + "/m2/Rabbit.m2") &&
           std::filesystem::is_regular_file(Real + "/dbc/CreatureDisplayInfo.dbc") &&
           std::filesystem::is_regular_file(Real + "/blp/RabbitSkin.blp");
}

TEST(CliDressReal, TheRabbitAsDisplay6302WearsRabbitSkinAndNamesItsAnimations)
{
    if (!HaveRealRabbit())
        GTEST_SKIP() << "the real rabbit and tables are not present at " << Real;
    CTempDir dir;
    // Kept in a variable because it serves twice: packed into the archive, and decoded below as
    // the reference for the exported pixels.
    const std::string skin = ReadFileBytes(Real + "/blp/RabbitSkin.blp");
    WriteFolder(dir,
                {{Rabbit, Bytes(ReadFileBytes(Real + "/m2/Rabbit.m2"))},
                 {"Creature\\Rabbit\\Rabbit00.skin", Bytes(ReadFileBytes(Real + "/m2/Rabbit00.skin"))},
                 {"Creature\\Rabbit\\RabbitSkin.blp", Bytes(skin)}},
                {{"DBFilesClient\\CreatureModelData.dbc", ReadFileBytes(Real + "/dbc/CreatureModelData.dbc")},
                 {"DBFilesClient\\CreatureDisplayInfo.dbc", ReadFileBytes(Real + "/dbc/CreatureDisplayInfo.dbc")},
                 {"DBFilesClient\\AnimationData.dbc", ReadFileBytes(Real + "/dbc/AnimationData.dbc")}});

    const std::string out = dir / "r.glb";
    // The second path is common.MPQ alone, which holds no tables; display 6302 can be resolved
    // only if the locale archive in the folder is read as well.
    const ProgramResult_t result = RunVellum({"m2x", dir.Path(), dir / "common.MPQ", Rabbit, out, "--display", "6302", "--quiet"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const tinygltf::Model model = ReadGlb(out);

    // One image, the skin's pixels.
    ASSERT_EQ(model.images.size(), 1u);
    EXPECT_EQ(model.images[0].name, "RabbitSkin.png");
    CBLP2PNGObject::Image_t decoded;
    ASSERT_EQ(CBLP2PNGObject().Decode(skin.data(), static_cast<uint32_t>(skin.size()), decoded), 0);
    const tinygltf::Image& image = model.images[0];
    ASSERT_EQ(static_cast<uint32_t>(image.width), decoded.width);
    ASSERT_EQ(static_cast<uint32_t>(image.height), decoded.height);
    ASSERT_TRUE(image.component == 3 || image.component == 4);
    // Mismatches are counted so that a wrong image gives one failure and not one for each byte.
    // The exported image may have 3 or 4 bytes a pixel, the reference has 4: the green of pixel 2
    // is at 2 * 3 + 1 = 7 in the first and at 2 * 4 + 1 = 9 in the second. With 3 bytes the alpha
    // is not compared.
    size_t differing = 0;
    for (size_t p = 0; p < size_t(decoded.width) * decoded.height; ++p) {
        for (int c = 0; c < image.component; ++c)
            differing += image.image[p * image.component + c] != decoded.rgba[p * 4 + c];
    }
    EXPECT_EQ(differing, 0u);

    // The animations by name, in the model's order; the further variations of Stand counted on.
    std::vector<std::string> animations;
    for (const tinygltf::Animation& animation : model.animations)
        animations.push_back(animation.name);
    EXPECT_EQ(animations, (std::vector<std::string>{"Walk", "Run", "Stand", "CombatWound", "Death", "Stand 2",
                                                    "Stand 3"}));

    VELLUM_EXPECT_VALID_GLTF(std::vector<std::string>{out});
}

} // namespace
