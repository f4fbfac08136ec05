// Decoding of every encoding to exact pixels: hand-made files that pin the
// byte and bit order of each, and generated pictures through every
// encoding and alpha depth.
#include "BLP2PNGObject.h"
#include "BlpBytes.h"
#include "BlpFixtures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using Enc = BlpFixtures::Encoding;
typedef std::vector<uint8_t> Bytes;

int Decode(const Bytes& bytes, CBLP2PNGObject::Image_t& image)
{
    return CBLP2PNGObject().Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), image);
}

// ---- byte order of each encoding, from hand-made files ----

TEST(DecodeByteOrder, UncompressedPixelsAreStoredBlueGreenRedAlpha)
{
    const Bytes bytes = MakeBlp2(3, 8, 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.rgba, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(DecodeByteOrder, UncompressedWithoutAlphaDepthIsOpaque)
{
    const Bytes bytes = MakeBlp2(3, 0, 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(image.rgba, (Bytes{3, 2, 1, 255, 7, 6, 5, 255}));
}

TEST(DecodeByteOrder, PaletteEntriesAreBlueGreenRedAndTheirAlphaIsIgnored)
{
    const Bytes palette = {10, 20, 30, 99, 40, 50, 60, 0};
    const Bytes bytes = MakeBlp2(1, 0, 8, 2, 2, {1, 0, 0, 1}, palette);
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(image.rgba, (Bytes{60, 50, 40, 255, 30, 20, 10, 255, 30, 20, 10, 255, 60, 50, 40, 255}));
}

TEST(DecodeByteOrder, OneBitAlphaTakesTheLowBitFirstAndRunsIntoTheNextByte)
{
    // 3 x 3 = 9 pixels: bits of 0b01000101 then 0b1.
    const Bytes level = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x45, 0x01};
    const Bytes bytes = MakeBlp2(1, 1, 8, 3, 3, level, {1, 2, 3, 4});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_TRUE(image.hasAlpha);
    const uint8_t expected[9] = {255, 0, 255, 0, 0, 0, 255, 0, 255};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(image.rgba[4 * i + 3], expected[i]) << "pixel " << i;
}

TEST(DecodeByteOrder, FourBitAlphaTakesTheLowNibbleFirstAndScalesToFullRange)
{
    const Bytes level = {0, 0, 0, 0xF1, 0x08};
    const Bytes bytes = MakeBlp2(1, 4, 8, 3, 1, level);
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_EQ(image.rgba[3], 17);
    EXPECT_EQ(image.rgba[7], 255);
    EXPECT_EQ(image.rgba[11], 136);
}

TEST(DecodeByteOrder, EightBitAlphaFollowsTheIndexes)
{
    const Bytes bytes = MakeBlp2(1, 8, 8, 2, 1, {0, 1, 7, 200}, {1, 2, 3, 0, 4, 5, 6, 0});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_EQ(image.rgba, (Bytes{3, 2, 1, 7, 6, 5, 4, 200}));
}

TEST(DecodeByteOrder, Blp1PaletteWithEightBitAlpha)
{
    const Bytes bytes = MakeBlp1Palette(8, 2, 1, {1, 0, 50, 60}, {1, 2, 3, 0, 4, 5, 6, 0});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.rgba, (Bytes{6, 5, 4, 50, 3, 2, 1, 60}));
}

TEST(DecodeByteOrder, Blp1PaletteWithoutAlphaIgnoresWhatFollowsTheIndexes)
{
    const Bytes bytes = MakeBlp1Palette(0, 2, 1, {1, 0, 50, 60}, {1, 2, 3, 0, 4, 5, 6, 0});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(bytes, image), 0);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(image.rgba, (Bytes{6, 5, 4, 255, 3, 2, 1, 255}));
}

// ---- generated pictures through every encoding ----

struct EncodingCase_t {
    const char* name;
    Enc encoding;
    int alphaBits;
    uint32_t width, height;
    int tolerance;   // largest channel difference allowed
};

// What a picture becomes once stored with the given alpha depth.
Bytes Expected(const Bytes& picture, const EncodingCase_t& c)
{
    Bytes out(picture);
    for (size_t i = 0; i < out.size(); i += 4) {
        uint8_t& a = out[i + 3];
        switch (c.alphaBits) {
        case 0:
            a = 255;
            break;
        case 1:
            a = a >= 128 ? 255 : 0;
            // DXT1 has one transparent colour: black.
            if (c.encoding == Enc::Blp2Dxt1 && a == 0)
                out[i] = out[i + 1] = out[i + 2] = 0;
            break;
        case 4:
            a = static_cast<uint8_t>((a >> 4) * 17);
            break;
        }
    }
    return out;
}

void PrintTo(const EncodingCase_t& c, std::ostream* os)
{
    *os << c.name;
}

class EncodingTest : public ::testing::TestWithParam<EncodingCase_t> {};

TEST_P(EncodingTest, DecodesTheGeneratedPictureToItsPixels)
{
    const EncodingCase_t& c = GetParam();
    const Bytes picture = BlpFixtures::TestPicture(c.width, c.height);
    const Bytes blp = BlpFixtures::Encode(picture, c.width, c.height, c.encoding, c.alphaBits, true, 100);
    ASSERT_FALSE(blp.empty());
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(blp, image), 0);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.hasAlpha, c.alphaBits != 0);
    ASSERT_EQ(image.rgba.size(), picture.size());
    const Bytes expected = Expected(picture, c);
    if (c.tolerance == 0) {
        EXPECT_EQ(image.rgba, expected);
    } else {
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(int(image.rgba[i]) - int(expected[i])));
        EXPECT_LE(worst, c.tolerance);
    }
}

const EncodingCase_t EncodingCases[] = {
    {"Blp1JpegAlpha8", Enc::Blp1Jpeg, 8, 32, 24, 2},
    {"Blp1JpegNoAlpha", Enc::Blp1Jpeg, 0, 40, 16, 2},
    {"Blp1JpegOddSize", Enc::Blp1Jpeg, 8, 13, 7, 2},
    {"Blp1PaletteAlpha8", Enc::Blp1Palette, 8, 32, 24, 0},
    {"Blp1PaletteNoAlpha", Enc::Blp1Palette, 0, 24, 32, 0},
    {"Blp2PaletteAlpha0", Enc::Blp2Palette, 0, 32, 32, 0},
    {"Blp2PaletteAlpha1", Enc::Blp2Palette, 1, 27, 9, 0},
    {"Blp2PaletteAlpha4", Enc::Blp2Palette, 4, 33, 17, 0},
    {"Blp2PaletteAlpha8", Enc::Blp2Palette, 8, 64, 16, 0},
    {"Blp2Dxt1NoAlpha", Enc::Blp2Dxt1, 0, 32, 32, 0},
    {"Blp2Dxt1OneBitAlpha", Enc::Blp2Dxt1, 1, 32, 16, 0},
    {"Blp2Dxt1PartialBlocks", Enc::Blp2Dxt1, 0, 18, 10, 0},
    {"Blp2Dxt3", Enc::Blp2Dxt3, 8, 32, 32, 0},
    {"Blp2Dxt3PartialBlocks", Enc::Blp2Dxt3, 8, 6, 14, 0},
    {"Blp2Dxt5", Enc::Blp2Dxt5, 8, 32, 32, 0},
    {"Blp2Dxt5PartialBlocks", Enc::Blp2Dxt5, 8, 21, 3, 0},
    {"Blp2RawAlpha8", Enc::Blp2Raw, 8, 16, 16, 0},
    {"Blp2RawNoAlpha", Enc::Blp2Raw, 0, 5, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(EveryEncoding, EncodingTest, ::testing::ValuesIn(EncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeEncodings, DXT3KeepsOnlyTheTopFourBitsOfAlpha)
{
    Bytes picture(8 * 8 * 4, 0);
    for (size_t i = 0; i < picture.size(); i += 4) {
        picture[i] = 255;
        picture[i + 3] = static_cast<uint8_t>(i / 4 * 4);   // 0, 4, ..., 252
    }
    const Bytes blp = BlpFixtures::Encode(picture, 8, 8, Enc::Blp2Dxt3, 8, false);
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(blp, image), 0);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        EXPECT_EQ(image.rgba[i + 3] % 17, 0) << "pixel " << i / 4;
}

TEST(DecodeEncodings, OnlyTheTopLevelIsDecodedWhateverTheLowerLevelsHold)
{
    const Bytes picture = BlpFixtures::TestPicture(16, 16);
    Bytes blp = BlpFixtures::Encode(picture, 16, 16, Enc::Blp2Raw, 8, true);
    // Point every lower level past the end: only level 0 is read.
    for (size_t level = 1; level < 16; ++level) {
        PutLe32(blp, Blp2MipOffsetAt + 4 * level, 0xFFFFFF00u);
        PutLe32(blp, Blp2MipSizeAt + 4 * level, 0xFFFFu);
    }
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(blp, image), 0);
    EXPECT_EQ(image.rgba, picture);
}

TEST(DecodeEncodings, AMipLevelLargerThanNeededIsAccepted)
{
    Bytes blp = MakeBlp2(3, 8, 8, 1, 1, {1, 2, 3, 4, 9, 9, 9, 9});
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(blp, image), 0);
    EXPECT_EQ(image.rgba, (Bytes{3, 2, 1, 4}));
}

TEST(DecodeEncodings, LargestAllowedSideDecodes)
{
    const uint32_t width = CBLP2PNGObject::MaxDimension, height = 4;
    const Bytes blp = MakeBlp2(2, 0, 0, width, height, Bytes(width / 4 * 8, 0));
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(Decode(blp, image), 0);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.rgba.size(), size_t(width) * height * 4);
}

} // namespace
