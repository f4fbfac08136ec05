// The minimap's translation file and the stitching of a map's tiles.
#include "MinimapIndex.h"
#include "MinimapStitcher.h"

#include <gtest/gtest.h>

using namespace World;

namespace {

TEST(MinimapIndex, ReadsTheMapsTilesInEitherColumnOrder)
{
    const std::string text =
        "dir: Azeroth\r\n"
        "Azeroth\\map38_46.blp\t0a1b.blp\r\n"
        "azeroth\\map7_05.blp\t77aa.blp\n"
        "3f3f.blp\tAzeroth\\map1_02.blp\n"      // the older column order
        "dir: Kalimdor\n"
        "Kalimdor\\map38_46.blp\tffff.blp\n"
        "Azeroth\\map64_01.blp\tbad1.blp\n"     // outside the 64 x 64 tiles
        "Azeroth\\map3_4.png\tbad2.blp\n"
        "Azeroth\\map2_02.blp\t..\\..\\x.blp\n" // climbs out of the folder
        "Azeroth\\map2_02.blp\n"
        "\n";
    const auto tiles = CMinimapIndex::Tiles(text, "AZEROTH");
    const std::map<std::pair<int, int>, std::string> expected = {
        {{38, 46}, "textures\\Minimap\\0a1b.blp"},
        {{7, 5}, "textures\\Minimap\\77aa.blp"},
        {{1, 2}, "textures\\Minimap\\3f3f.blp"},
    };
    EXPECT_EQ(tiles, expected);
    EXPECT_TRUE(CMinimapIndex::Tiles(text, "Outland").empty());
    EXPECT_EQ(CMinimapIndex::Tiles(text, "Kalimdor").size(), 1u);
}

CMinimapStitcher::Image_t Flat(uint32_t side, uint8_t r, uint8_t g, uint8_t b)
{
    CMinimapStitcher::Image_t image;
    image.width = image.height = side;
    for (uint32_t i = 0; i < side * side; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}

const uint8_t* Pixel(const CMinimapStitcher::Image_t& image, uint32_t x, uint32_t y)
{
    return &image.rgba[(size_t(y) * image.width + x) * 4];
}

TEST(MinimapStitcher, PutsEachTileInItsPlaceAndLeavesTheMissingTransparent)
{
    std::map<std::pair<int, int>, CMinimapStitcher::Image_t> tiles;
    tiles[{10, 20}] = Flat(8, 255, 0, 0);
    tiles[{12, 20}] = Flat(8, 0, 255, 0);
    tiles[{11, 21}] = Flat(4, 0, 0, 255);   // a smaller picture fills its tile too
    tiles[{10, 21}] = CMinimapStitcher::Image_t();   // listed, its picture unreadable
    const CMinimapStitcher::Image_t whole = CMinimapStitcher::Stitch(tiles, 0);
    ASSERT_EQ(whole.width, 24u);
    ASSERT_EQ(whole.height, 16u);
    EXPECT_EQ(std::vector<uint8_t>(Pixel(whole, 3, 3), Pixel(whole, 3, 3) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(whole, 12, 3)[3], 0);   // 11, 20: not listed
    EXPECT_EQ(std::vector<uint8_t>(Pixel(whole, 20, 7), Pixel(whole, 20, 7) + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(Pixel(whole, 15, 15), Pixel(whole, 15, 15) + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(whole, 0, 15)[3], 0);   // 10, 21: no picture

    const CMinimapStitcher::Image_t small = CMinimapStitcher::Stitch(tiles, 6);
    ASSERT_EQ(small.width, 6u);
    ASSERT_EQ(small.height, 4u);
    EXPECT_EQ(std::vector<uint8_t>(Pixel(small, 0, 0), Pixel(small, 0, 0) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(Pixel(small, 5, 1), Pixel(small, 5, 1) + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(small, 2, 0)[3], 0);

    const CMinimapStitcher::Image_t large = CMinimapStitcher::Stitch(tiles, 48);
    EXPECT_EQ(large.width, 48u);
    EXPECT_EQ(large.height, 32u);
    EXPECT_EQ(Pixel(large, 47, 0)[1], 255);
}

TEST(MinimapStitcher, EdgesBetweenATileAndNothingKeepTheTilesColour)
{
    std::map<std::pair<int, int>, CMinimapStitcher::Image_t> tiles;
    tiles[{0, 0}] = Flat(3, 200, 100, 50);
    tiles[{1, 0}] = CMinimapStitcher::Image_t();
    const CMinimapStitcher::Image_t half = CMinimapStitcher::Stitch(tiles, 2);   // 6 x 3 into 2 x 1
    ASSERT_EQ(half.width, 2u);
    ASSERT_EQ(half.height, 1u);
    EXPECT_EQ(std::vector<uint8_t>(Pixel(half, 0, 0), Pixel(half, 0, 0) + 4), (std::vector<uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(Pixel(half, 1, 0)[3], 0);
    EXPECT_TRUE(CMinimapStitcher::Stitch({}, 100).rgba.empty());
}

} // namespace
