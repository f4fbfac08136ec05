// "vellum render --anim": a cube on one bone that turns a quarter about Z
// in its Walk, drawn at moments of it, from around it (--turntable), and
// the real rabbit walking.
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "ProgramRun.h"
#include "RealData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const Cube = "Creature\\Turning\\Turning.m2";

class RenderAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        M2Fixtures::Model_t model = M2Fixtures::Cube("Turning", "Creature\\Turning\\Side.blp", "");
        model.sequences = {{0, 0, 1000, 0x20}, {4, 0, 1000, 0x20}};
        M2Fixtures::Bone_t bone;
        const float half = std::sqrt(0.5f);
        bone.rotation.times = {{0}, {0, 1000}};
        bone.rotation.values = {{0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, half, half}};
        model.bones = {bone};
        CMpqBuilder builder;
        builder.Add(Cube, M2Fixtures::ModelBytes(model));
        builder.Add("Creature\\Turning\\Turning00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
        builder.Add("Creature\\Turning\\Side.blp", M2Fixtures::Texture(16, false));
        fs::create_directories(data);
        ASSERT_TRUE(builder.Write(archive));
    }

    ProgramResult_t Render(const std::string& out, const std::vector<std::string>& more)
    {
        std::vector<std::string> args = {"render", data, archive, Cube, out, "--size", "96x96", "--pitch", "30"};
        args.insert(args.end(), more.begin(), more.end());
        ProgramOptions_t options;
        options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "EGL_PLATFORM"};
        return RunVellum(args, options);
    }

    std::string Picture(const std::vector<std::string>& more)
    {
        const std::string out = dir / "picture.png";
        fs::remove(out);
        const ProgramResult_t run = Render(out, more);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFileBytes(out);
    }

    CTempDir dir;
    const std::string data = dir / "Data";
    const std::string archive = data + "/models.MPQ";
};

TEST_F(RenderAnimationTest, AMomentOfAnAnimationMovesTheModelAndTheSameMomentDrawsTheSame)
{
    const std::string rest = Picture({});
    ASSERT_FALSE(rest.empty());
    const std::string walking = Picture({"--anim", "Walk", "--time", "0.5"});
    // Compared as booleans: a failure prints no picture's bytes.
    EXPECT_TRUE(walking != rest);
    EXPECT_TRUE(Picture({"--anim", "walk", "--time", "0.5"}) == walking);
    EXPECT_TRUE(Picture({"--anim", "1", "--time", "0.5"}) == walking);
    // Its start is the rest pose, and so is all of Stand.
    EXPECT_TRUE(Picture({"--anim", "Walk"}) == rest);
    EXPECT_TRUE(Picture({"--anim", "Stand", "--time", "0.5"}) == rest);
}

TEST_F(RenderAnimationTest, ATurntableDrawsThePicturesAroundTheModelIntoAFolder)
{
    // Three, as a cube looks alike from sides a quarter turn apart.
    const ProgramResult_t run = Render(dir / "turns", {"--turntable", "3", "--anim", "Walk", "--time", "0.25"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> pictures;
    for (int i = 0; i < 3; ++i) {
        const std::string path = dir / ("turns/Turning_00" + std::to_string(i) + ".png");
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        pictures.push_back(ReadFileBytes(path));
    }
    EXPECT_FALSE(fs::exists(dir / "turns/Turning_003.png"));
    EXPECT_TRUE(pictures[0] != pictures[1]);
    EXPECT_TRUE(pictures[0] == Picture({"--anim", "Walk", "--time", "0.25"}));
}

TEST_F(RenderAnimationTest, RefusesWhatCannotBeDrawn)
{
    struct Case_t {
        std::vector<std::string> options;
        int exitCode;
        std::string message;
    };
    const std::vector<Case_t> cases = {
        {{"--anim", "Fly"}, 1, "vellum: cannot render " + (dir / "refused.png") +
                                   ": no animation Fly in the model (it has Stand, Walk)\n"},
        {{"--time", "1"}, 2, "vellum render: --time needs --anim\n"},
        {{"--anim", "Walk", "--time", "-1"}, 2, "vellum render: --time takes seconds, 0 or more\n"},
        {{"--turntable", "0"}, 2, "vellum render: --turntable takes a number of pictures, 1 to 360\n"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        const ProgramResult_t run = Render(dir / "refused.png", c.options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.compare(0, c.message.size(), c.message), 0) << run.err;
        EXPECT_FALSE(fs::exists(dir / "refused.png"));
    }
}

TEST(RenderAnimationReal, TheRabbitWalks)
{
    const std::string real = VELLUM_REALDATA_DIR;
    if (!HaveRealData() || !fs::is_regular_file(real + "/m2/Rabbit.m2"))
        GTEST_SKIP() << "the real rabbit is not present at " << real;
    CTempDir dir;
    CMpqBuilder builder;
    const std::string model = ReadFileBytes(real + "/m2/Rabbit.m2"), skin = ReadFileBytes(real + "/m2/Rabbit00.skin");
    builder.Add("Creature\\Rabbit\\Rabbit.m2", std::vector<unsigned char>(model.begin(), model.end()));
    builder.Add("Creature\\Rabbit\\Rabbit00.skin", std::vector<unsigned char>(skin.begin(), skin.end()));
    ASSERT_TRUE(builder.Write(dir / "rabbit.MPQ"));
    const auto draw = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"render", dir.Path(), dir / "rabbit.MPQ", "Creature\\Rabbit\\Rabbit.m2",
                                         dir / "r.png", "--size", "128x128", "--yaw", "90"};
        args.insert(args.end(), more.begin(), more.end());
        fs::remove(dir / "r.png");
        const ProgramResult_t run = RunVellum(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFileBytes(dir / "r.png");
    };
    const std::string rest = draw({"--display", "0"});
    const std::string walk = draw({"--display", "0", "--anim", "Walk", "--time", "0.3"});
    ASSERT_FALSE(walk.empty());
    EXPECT_TRUE(walk != rest);
    EXPECT_TRUE(draw({"--display", "0", "--anim", "Walk", "--time", "0.3"}) == walk);
}

} // namespace
