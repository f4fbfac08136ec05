// "vellum render" on the demo cube, in Mesa's software rasteriser without a
// display: the picture is read back and checked pixel by pixel against the
// cube's own textures (each has a plain square in its middle).
#include "BlpFixtures.h"
#include "DemoContent.h"
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "PngFile.h"
#include "FolderContents.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const Cube = "Creature\\DemoCube\\DemoCube.m2";

using Colour = std::array<int, 3>;

Colour PixelOf(const PngFile_t& png, uint32_t x, uint32_t y)
{
    const size_t i = (static_cast<size_t>(y) * png.width + x) * 4;
    return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

int AlphaOf(const PngFile_t& png, uint32_t x, uint32_t y)
{
    return png.rgba[(static_cast<size_t>(y) * png.width + x) * 4 + 3];
}

// Whether the pixel is the texel in some light: the texel scaled by one
// factor between a third and full brightness, within a few levels.
::testing::AssertionResult Shows(const Colour& pixel, const Colour& texel)
{
    double dot = 0, square = 0;
    for (int c = 0; c < 3; ++c) {
        dot += double(pixel[c]) * texel[c];
        square += double(texel[c]) * texel[c];
    }
    const double light = square > 0 ? dot / square : 0;
    double worst = 0;
    for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(pixel[c] - light * texel[c]));
    if (light > 0.33 && light < 1.02 && worst <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << pixel[0] << ", " << pixel[1] << ", " << pixel[2]
                                         << ") is not texel (" << texel[0] << ", " << texel[1] << ", " << texel[2]
                                         << ") in any light (best " << light << ", off by " << worst << ")";
}

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data);
        CMpqBuilder builder;
        DemoContent::AddModels(builder);
        builder.Add("Creature\\Broken\\Broken.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Broken", "a", "b")));
        ASSERT_TRUE(builder.Write(archive));
        // The middle texel of each face's texture, as the texture converter reads it.
        for (const char* face : {"Side", "Top"}) {
            const std::string png = dir / (std::string(face) + ".png");
            const ProgramResult_t run = RunVellum(
                {"blp2png", archive, std::string("Creature\\DemoCube\\DemoCube") + face + ".blp", png});
            ASSERT_EQ(0, run.exitCode) << run.err;
            const PngFile_t texture = ReadPng(png);
            ASSERT_TRUE(texture.ok);
            (face[0] == 'S' ? side : top) = PixelOf(texture, texture.width / 2, texture.height / 2);
        }
    }

    // Renders the cube with the arguments given after OUT; the picture read back.
    PngFile_t Render(const std::vector<std::string>& more = {})
    {
        const std::string out = dir / "cube.png";
        fs::remove(out);
        std::vector<std::string> args = {"render", data, archive, Cube, out};
        args.insert(args.end(), more.begin(), more.end());
        // Nothing of a display or a GPU choice comes from outside.
        ProgramOptions_t options;
        options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "EGL_PLATFORM"};
        const ProgramResult_t run = RunVellum(args, options);
        EXPECT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ("", run.out);
        return ReadPng(out);
    }

    CTempDir dir;
    const std::string data = dir / "Data";
    const std::string archive = data + "/models.MPQ";
    Colour side{}, top{};
};

TEST_F(RenderCommandTest, TheFrontViewShowsTheSideTextureInTheMiddleOnAClearBackground)
{
    ASSERT_FALSE(Shows(side, top)) << "the faces' textures must tell apart";
    const PngFile_t picture = Render();
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(512u, picture.width);
    EXPECT_EQ(512u, picture.height);
    EXPECT_EQ(PNG_COLOR_TYPE_RGBA, picture.colourType);
    EXPECT_EQ(255, AlphaOf(picture, 256, 256));
    EXPECT_TRUE(Shows(PixelOf(picture, 256, 256), side));
    EXPECT_FALSE(Shows(PixelOf(picture, 256, 256), top));
    for (uint32_t x : {0u, 511u})
        for (uint32_t y : {0u, 511u})
            EXPECT_EQ(0, AlphaOf(picture, x, y)) << x << ", " << y;
}

TEST_F(RenderCommandTest, NinetyDegreesOfPitchLooksDownOnTheTopTexture)
{
    const PngFile_t picture = Render({"--pitch", "90"});
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(255, AlphaOf(picture, 256, 256));
    EXPECT_TRUE(Shows(PixelOf(picture, 256, 256), top));
    EXPECT_FALSE(Shows(PixelOf(picture, 256, 256), side));
    EXPECT_EQ(0, AlphaOf(picture, 0, 0));
}

// The cube is 2 wide and its bounding sphere sqrt(3) in radius, so the
// camera stands 5.56 from its centre: seen from the front the face (1 out,
// 4.56 away) spans 60% of the smaller side; turned by 45 degrees the side
// edges (sqrt 2 out, 5.56 away) span 70%.
TEST_F(RenderCommandTest, SizeAndYawShapeThePicture)
{
    const auto width = [](const PngFile_t& png, uint32_t row) {
        uint32_t covered = 0;
        for (uint32_t x = 0; x < png.width; ++x)
            covered += AlphaOf(png, x, row) > 127;
        return double(covered) / std::min(png.width, png.height);
    };
    const PngFile_t wide = Render({"--size", "300x200"});
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(300u, wide.width);
    EXPECT_EQ(200u, wide.height);
    EXPECT_NEAR(0.60, width(wide, 100), 0.03);
    EXPECT_EQ(0, AlphaOf(wide, 20, 100)) << "beyond the sphere's share of the smaller side";

    const PngFile_t turned = Render({"--yaw", "45", "--size", "200x200"});
    ASSERT_TRUE(turned.ok);
    EXPECT_NEAR(0.70, width(turned, 100), 0.03);
    // Turned right round, the back face shows the side texture as well.
    const PngFile_t back = Render({"--yaw", "-180"});
    EXPECT_TRUE(Shows(PixelOf(back, 256, 256), side));
}

TEST_F(RenderCommandTest, AllDrawsEveryModelIntoItsOwnPictureWithASummary)
{
    const ProgramResult_t run = RunVellum({"render", "--all", data, archive, dir / "out", "--size", "64x48"});
    EXPECT_EQ(1, run.exitCode) << "a model without its skin fails";
    EXPECT_EQ("rendered 1 of 2 models into " + (dir / "out") + ", 1 failed; 0 textures not found\n", run.out);
    EXPECT_NE(std::string::npos, run.err.find("cannot render Creature\\Broken\\Broken.m2")) << run.err;
    const PngFile_t thumbnail = ReadPng(dir / "out/Creature/DemoCube/DemoCube.m2.png");
    ASSERT_TRUE(thumbnail.ok);
    EXPECT_EQ(64u, thumbnail.width);
    EXPECT_EQ(48u, thumbnail.height);
    EXPECT_EQ(255, AlphaOf(thumbnail, 32, 24));
    EXPECT_FALSE(fs::exists(dir / "out/Creature/Broken/Broken.m2.png"));

    const ProgramResult_t masked = RunVellum({"render", "--all", data, archive, dir / "only", "*Cube*.m2"});
    EXPECT_EQ(0, masked.exitCode) << masked.err;
    EXPECT_TRUE(fs::exists(dir / "only/Creature/DemoCube/DemoCube.m2.png"));
}

// One picture sums itself up on stderr (the textures not found, as --all
// counts them); --quiet leaves the line out. MODEL may use "/"; a mask that
// also matches the skins takes only the models.
TEST_F(RenderCommandTest, OnePicturePrintsItsSummaryUnlessQuiet)
{
    const std::string out = dir / "one.png";
    const ProgramResult_t run =
        RunVellum({"render", data, archive, "Creature/DemoCube/DemoCube.m2", out, "--size", "32x32"});
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("rendered Creature\\DemoCube\\DemoCube.m2 into " + out + "; 0 textures not found\n", run.err);
    const ProgramResult_t quiet = RunVellum({"render", data, archive, Cube, out, "--size", "32x32", "--quiet"});
    EXPECT_EQ(0, quiet.exitCode) << quiet.err;
    EXPECT_EQ("", quiet.out + quiet.err);

    const ProgramResult_t all = RunVellum({"render", "--all", data, archive, dir / "cubes", "*Cube*", "--size", "8x8"});
    EXPECT_EQ(0, all.exitCode) << all.err;
    EXPECT_EQ(0u, all.out.find("rendered 1 of 1 models")) << all.out;
}

// Each worker draws with a context of its own: the pictures and the summary
// are those of one job.
TEST_F(RenderCommandTest, AllDrawsTheSameWhateverTheJobCount)
{
    CMpqBuilder more;
    DemoContent::AddModels(more);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Copy" + std::to_string(i);
        more.Add("Creature\\" + name + "\\" + name + ".m2",
                 M2Fixtures::ModelBytes(M2Fixtures::Cube(name, "Creature\\DemoCube\\DemoCubeSide.blp", "none.blp")));
        more.Add("Creature\\" + name + "\\" + name + "00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    }
    more.Add("Creature\\Broken\\Broken.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Broken", "a", "b")));
    ASSERT_TRUE(more.Write(archive));
    const ProgramResult_t one = RunVellum({"render", "--all", data, archive, dir / "one", "--size", "48x48", "--jobs", "1"});
    const ProgramResult_t three =
        RunVellum({"render", "--all", data, archive, dir / "three", "--size", "48x48", "--jobs", "3"});
    EXPECT_EQ(1, one.exitCode) << one.err;
    EXPECT_EQ(1, three.exitCode) << three.err;
    EXPECT_EQ("rendered 5 of 6 models into " + (dir / "one") + ", 1 failed; 4 textures not found\n", one.out);
    EXPECT_EQ("rendered 5 of 6 models into " + (dir / "three") + ", 1 failed; 4 textures not found\n", three.out);
    const auto pictures = FolderContents(dir / "one");
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures, FolderContents(dir / "three"));
}

// A data folder named as the archive is read as its merged view: the model
// and its textures come from the last archive in load order that holds
// them, so a patch's texture replaces the base archive's.
TEST_F(RenderCommandTest, ADataFolderDrawsFromItsMergedViewWhereAPatchWins)
{
    std::vector<unsigned char> blue(64 * 64 * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    CMpqBuilder patch;
    patch.Add("Creature\\DemoCube\\DemoCubeSide.blp", BlpFixtures::Encode(blue, 64, 64, BlpFixtures::Encoding::Blp2Raw));
    ASSERT_TRUE(patch.Write(data + "/patch.MPQ"));

    const std::string out = dir / "merged.png";
    const ProgramResult_t run = RunVellum({"render", data, data, Cube, out});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const PngFile_t picture = ReadPng(out);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(255, AlphaOf(picture, 256, 256));
    EXPECT_TRUE(Shows(PixelOf(picture, 256, 256), {0, 0, 255}));
    EXPECT_FALSE(Shows(PixelOf(picture, 256, 256), side));

    // Named alone, the base archive still gives its own texture.
    EXPECT_TRUE(Shows(PixelOf(Render(), 256, 256), side));

    const ProgramResult_t all = RunVellum({"render", "--all", data, data, dir / "every", "*Cube*.m2", "--size", "32x32"});
    EXPECT_EQ(0, all.exitCode) << all.err;
    EXPECT_TRUE(fs::exists(dir / "every/Creature/DemoCube/DemoCube.m2.png"));
}

struct BadCall_t {
    const char* what;
    std::vector<std::string> args;   // after "render DATA ARCHIVE"
    int exitCode;
    const char* message;
};

void PrintTo(const BadCall_t& call, std::ostream* out)
{
    *out << call.what;
}

class RenderCommandErrorTest : public RenderCommandTest, public ::testing::WithParamInterface<BadCall_t> {};

TEST_P(RenderCommandErrorTest, FailsClearlyAndWritesNothing)
{
    std::vector<std::string> args = {"render", data, archive};
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "OUT" ? dir / "x.png" : arg);
    const ProgramResult_t run = RunVellum(args);
    EXPECT_EQ(GetParam().exitCode, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(GetParam().message)) << run.err;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RenderCommandErrorTest,
    ::testing::Values(
        BadCall_t{"no out", {Cube}, 2, "usage: vellum render"},
        BadCall_t{"size without height", {Cube, "OUT", "--size", "512"}, 2, "--size takes"},
        BadCall_t{"size zero", {Cube, "OUT", "--size", "0x10"}, 2, "--size takes"},
        BadCall_t{"size too large", {Cube, "OUT", "--size", "9000x10"}, 2, "--size takes"},
        BadCall_t{"pitch past straight down", {Cube, "OUT", "--pitch", "91"}, 2, "--pitch takes"},
        BadCall_t{"yaw not a number", {Cube, "OUT", "--yaw", "left"}, 2, "--yaw takes"},
        BadCall_t{"model missing", {"Creature\\None\\None.m2", "OUT"}, 1, "cannot load model Creature\\None\\None.m2"},
        BadCall_t{"out folder missing", {Cube, "no/such/folder/x.png"}, 1, "cannot render"}),
    [](const ::testing::TestParamInfo<BadCall_t>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
