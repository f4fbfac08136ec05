// DXT blocks decoded by hand-worked examples, and against libsquish's own
// decoder on random blocks.
#include "DXTDecoder.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <random>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes DecodeBlock(CDXTDecoder::Format format, const Bytes& block, bool oneBitAlpha = false)
{
    Bytes out(64);
    CDXTDecoder::DecodeBlock(format, block.data(), oneBitAlpha, out.data());
    return out;
}

Bytes Pixel(const Bytes& pixels, int i)
{
    return Bytes(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4);
}

// Colour halves: c0 = pure red 0xF800, c1 = pure blue 0x001F; indexes
// 0, 1, 2, 3 for pixels 0..3 and then 0 for the rest.
const Bytes RedBlueFourColour = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
const Bytes BlueRedThreeColour = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};

TEST(DXTColours, FourColourModeInterpolatesThirds)
{
    const Bytes pixels = DecodeBlock(CDXTDecoder::DXT1, RedBlueFourColour);
    EXPECT_EQ(Pixel(pixels, 0), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 1), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 2), (Bytes{170, 0, 85, 255}));
    EXPECT_EQ(Pixel(pixels, 3), (Bytes{85, 0, 170, 255}));
    EXPECT_EQ(Pixel(pixels, 15), (Bytes{255, 0, 0, 255}));
}

TEST(DXTColours, ThreeColourModeHasAMidpointAndBlack)
{
    const Bytes pixels = DecodeBlock(CDXTDecoder::DXT1, BlueRedThreeColour);
    EXPECT_EQ(Pixel(pixels, 0), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 1), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 2), (Bytes{127, 0, 127, 255}));
    EXPECT_EQ(Pixel(pixels, 3), (Bytes{0, 0, 0, 255}));
}

TEST(DXTColours, ThreeColourModeBlackIsTransparentOnlyWithOneBitAlpha)
{
    EXPECT_EQ(Pixel(DecodeBlock(CDXTDecoder::DXT1, BlueRedThreeColour, true), 3), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(DecodeBlock(CDXTDecoder::DXT1, BlueRedThreeColour, true), 2)[3], 255);
}

TEST(DXTColours, FiveSixFiveWidensSoThatFullIntensityIsWhite)
{
    const Bytes white = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(Pixel(DecodeBlock(CDXTDecoder::DXT1, white), 0), (Bytes{255, 255, 255, 255}));
}

TEST(DXTColours, DXT3AndDXT5AlwaysUseFourColours)
{
    Bytes block(8, 0);
    block.insert(block.end(), BlueRedThreeColour.begin(), BlueRedThreeColour.end());
    block[0] = 0xFF;   // DXT5: a0 = 255, a1 = 0, indexes 0: all opaque
    const Bytes dxt5 = DecodeBlock(CDXTDecoder::DXT5, block);
    EXPECT_EQ(Pixel(dxt5, 2), (Bytes{85, 0, 170, 255}));
    EXPECT_EQ(Pixel(dxt5, 3), (Bytes{170, 0, 85, 255}));
    const Bytes dxt3 = DecodeBlock(CDXTDecoder::DXT3, block);
    EXPECT_EQ(Pixel(dxt3, 3)[0], 170);
}

TEST(DXTAlpha, DXT3AlphaIsFourBitsPerPixelLowNibbleFirst)
{
    Bytes block = {0x10, 0xF2, 0, 0, 0, 0, 0, 0xE0};
    block.insert(block.end(), RedBlueFourColour.begin(), RedBlueFourColour.end());
    const Bytes pixels = DecodeBlock(CDXTDecoder::DXT3, block);
    EXPECT_EQ(pixels[0 * 4 + 3], 0);
    EXPECT_EQ(pixels[1 * 4 + 3], 17);
    EXPECT_EQ(pixels[2 * 4 + 3], 34);
    EXPECT_EQ(pixels[3 * 4 + 3], 255);
    EXPECT_EQ(pixels[14 * 4 + 3], 0);
    EXPECT_EQ(pixels[15 * 4 + 3], 238);
}

TEST(DXTAlpha, DXT5EightValueModeInterpolatesSevenths)
{
    // a0 = 210 > a1 = 0; indexes (3 bits each): pixel 0 -> 0, 1 -> 1, 2 -> 2, 3 -> 7.
    const uint64_t indexes = 0 | (1u << 3) | (2u << 6) | (7u << 9);
    Bytes block = {210, 0};
    for (int k = 0; k < 6; ++k)
        block.push_back(static_cast<uint8_t>(indexes >> (8 * k)));
    block.insert(block.end(), RedBlueFourColour.begin(), RedBlueFourColour.end());
    const Bytes pixels = DecodeBlock(CDXTDecoder::DXT5, block);
    EXPECT_EQ(pixels[0 * 4 + 3], 210);
    EXPECT_EQ(pixels[1 * 4 + 3], 0);
    EXPECT_EQ(pixels[2 * 4 + 3], 180);
    EXPECT_EQ(pixels[3 * 4 + 3], 30);
}

TEST(DXTAlpha, DXT5SixValueModeHasZeroAnd255)
{
    // a0 = 50 <= a1 = 100; indexes 2, 6, 7 for pixels 0..2, and pixel 15 -> 5.
    const uint64_t indexes = 2 | (6u << 3) | (7u << 6) | (uint64_t(5) << 45);
    Bytes block = {50, 100};
    for (int k = 0; k < 6; ++k)
        block.push_back(static_cast<uint8_t>(indexes >> (8 * k)));
    block.insert(block.end(), RedBlueFourColour.begin(), RedBlueFourColour.end());
    const Bytes pixels = DecodeBlock(CDXTDecoder::DXT5, block);
    EXPECT_EQ(pixels[0 * 4 + 3], 60);
    EXPECT_EQ(pixels[1 * 4 + 3], 0);
    EXPECT_EQ(pixels[2 * 4 + 3], 255);
    EXPECT_EQ(pixels[15 * 4 + 3], 90);
}

TEST(DXTPicture, PartialBlocksAreCroppedAtTheEdges)
{
    // 5 x 5 needs 2 x 2 blocks; block k is a solid colour index k.
    const Bytes solid[4] = {{0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0},
                            {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0},
                            {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0},
                            {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}};
    Bytes data;
    for (const Bytes& block : solid)
        data.insert(data.end(), block.begin(), block.end());
    ASSERT_EQ(CDXTDecoder::DataSize(CDXTDecoder::DXT1, 5, 5), data.size());
    Bytes rgba(5 * 5 * 4, 7);
    CDXTDecoder::Decode(CDXTDecoder::DXT1, data.data(), 5, 5, false, rgba.data());
    EXPECT_EQ(Pixel(rgba, 0), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 4), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 20), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 24), (Bytes{255, 255, 255, 255}));
}

TEST(DXTPicture, DataSizeCountsWholeBlocks)
{
    EXPECT_EQ(CDXTDecoder::DataSize(CDXTDecoder::DXT1, 1, 1), 8u);
    EXPECT_EQ(CDXTDecoder::DataSize(CDXTDecoder::DXT5, 4, 5), 32u);
    EXPECT_EQ(CDXTDecoder::DataSize(CDXTDecoder::DXT3, 8192, 8192), 8192ull * 8192);
}

// libsquish is an independent decoder: on random blocks both must agree
// (it always treats DXT1's three-colour black as transparent).
TEST(DXTAgainstSquish, RandomBlocksDecodeAlike)
{
    struct Case_t {
        CDXTDecoder::Format format;
        int flags;
    } cases[] = {{CDXTDecoder::DXT1, squish::kDxt1}, {CDXTDecoder::DXT3, squish::kDxt3},
                 {CDXTDecoder::DXT5, squish::kDxt5}};
    std::mt19937 random(20240601);
    for (const Case_t& c : cases) {
        int worst = 0;
        for (int n = 0; n < 5000; ++n) {
            Bytes block(CDXTDecoder::BlockBytes(c.format));
            for (uint8_t& b : block)
                b = static_cast<uint8_t>(random());
            const Bytes mine = DecodeBlock(c.format, block, true);
            Bytes theirs(64);
            squish::Decompress(theirs.data(), block.data(), c.flags);
            for (size_t i = 0; i < 64; ++i)
                worst = std::max(worst, std::abs(int(mine[i]) - int(theirs[i])));
        }
        EXPECT_LE(worst, 1) << "format " << c.format;
    }
}

} // namespace
