// vellum map: a map's minimap tiles stitched into one picture.
#include "MpqBuilder.h"
#include "PngFile.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "WorldFixtures.h"

#include <gtest/gtest.h>

namespace {

using Colour = std::array<uint8_t, 4>;

class MapCli : public testing::Test {
protected:
    void SetUp() override
    {
        tiles[{30, 40}] = {200, 10, 20, 255};
        tiles[{31, 40}] = {10, 200, 30, 255};
        tiles[{32, 41}] = {40, 50, 200, 255};
        ASSERT_TRUE(WorldFixtures::MinimapFolder(dir.Path(), "Kingdom", tiles, 16, {{30, 41}}));
    }

    static Colour At(const PngFile_t& png, uint32_t x, uint32_t y)
    {
        const uint8_t* p = &png.rgba[(size_t(y) * png.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    CTempDir dir;
    std::map<std::pair<int, int>, Colour> tiles;
};

TEST_F(MapCli, StitchesEachTileInItsPlaceAndLeavesTheRestTransparent)
{
    const std::string out = dir / "kingdom.png";
    const ProgramResult_t result = RunVellum({"map", dir.Path(), "kingdom", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, out + ": 48 x 32 pixels, tiles 30,40 to 32,41: 3 drawn, 1 listed without a readable picture\n");
    EXPECT_NE(result.err.find("map30_41"), std::string::npos) << result.err;
    const PngFile_t png = ReadPng(out);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGBA);
    ASSERT_EQ(png.width, 48u);
    ASSERT_EQ(png.height, 32u);
    for (const auto& tile : tiles) {
        const uint32_t left = (tile.first.first - 30) * 16, top = (tile.first.second - 40) * 16;
        EXPECT_EQ(At(png, left, top), tile.second);
        EXPECT_EQ(At(png, left + 15, top + 15), tile.second);
    }
    EXPECT_EQ(At(png, 40, 8)[3], 0);    // 32, 40: not listed
    EXPECT_EQ(At(png, 8, 24)[3], 0);    // 30, 41: listed, its picture missing
    EXPECT_EQ(At(png, 24, 24)[3], 0);   // 31, 41
}

TEST_F(MapCli, ScalesToTheSizeAsked)
{
    const std::string out = dir / "small.png";
    const ProgramResult_t result = RunVellum({"map", dir.Path(), "Kingdom", out, "--size", "6"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const PngFile_t png = ReadPng(out);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 6u);
    ASSERT_EQ(png.height, 4u);
    EXPECT_EQ(At(png, 0, 0), (Colour{200, 10, 20, 255}));
    EXPECT_EQ(At(png, 3, 1), (Colour{10, 200, 30, 255}));
    EXPECT_EQ(At(png, 5, 3), (Colour{40, 50, 200, 255}));
    EXPECT_EQ(At(png, 5, 0)[3], 0);
}

struct Refusal_t {
    const char* name;
    std::vector<std::string> args;   // after "map DIR"
    int exitCode;
    const char* message;
};

class MapCliRefuses : public MapCli, public testing::WithParamInterface<Refusal_t> {};

TEST_P(MapCliRefuses, WithAClearMessageAndNoPicture)
{
    std::vector<std::string> args = {"map", dir.Path()};
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "OUT" ? dir / "out.png" : arg);
    const ProgramResult_t result = RunVellum(args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_FALSE(std::ifstream(dir / "out.png").good());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapCliRefuses,
    testing::Values(Refusal_t{"UnknownMap", {"Outland", "OUT"}, 1, "lists no tiles of the map Outland"},
                    Refusal_t{"SizeNotANumber", {"Kingdom", "OUT", "--size", "big"}, 2, "--size takes a number"},
                    Refusal_t{"SizeZero", {"Kingdom", "OUT", "--size", "0"}, 2, "--size takes a number"},
                    Refusal_t{"MissingOutput", {"Kingdom"}, 2, "usage: vellum map"}),
    [](const testing::TestParamInfo<Refusal_t>& info) { return std::string(info.param.name); });

TEST(MapCliWithoutMinimap, SaysTheIndexIsMissing)
{
    CTempDir other;
    CMpqBuilder archive;
    archive.Add("Data\\Readme.txt", std::string("no minimap here"));
    ASSERT_TRUE(archive.Write(other / "common.MPQ"));
    const ProgramResult_t result = RunVellum({"map", other.Path(), "Kingdom", other / "out.png"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("holds no minimap index textures\\Minimap\\md5translate.trs"), std::string::npos) << result.err;
    EXPECT_FALSE(std::ifstream(other / "out.png").good());
}

TEST(MapCliHelp, IsListedAndDescribed)
{
    const ProgramResult_t help = RunVellum({"--help"});
    EXPECT_NE(help.out.find("  map         stitch a map's minimap tiles into one picture"), std::string::npos) << help.out;
    const ProgramResult_t usage = RunVellum({"map", "--help"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("md5translate.trs"), std::string::npos);
}

} // namespace
