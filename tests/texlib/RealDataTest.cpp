// The real textures in the sample folder: decoded against the reference
// pictures where there are some, and against libsquish's decoder or plain
// facts of the picture where there are none.
#include "BLP2PNGObject.h"
#include "DXTDecoder.h"
#include "PngFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <squish.h>

#include <filesystem>
#include <string>
#include <vector>
#include "RealData.h"

namespace {

typedef std::vector<uint8_t> Bytes;

std::string Sample(const std::string& name)
{
    return std::string(VELLUM_REALDATA_DIR) + "/blp/" + name;
}

Bytes ReadSample(const std::string& name)
{
    const std::string text = ReadFileBytes(Sample(name));
    return Bytes(text.begin(), text.end());
}

CBLP2PNGObject::Image_t DecodeSample(const std::string& name, int* result = nullptr)
{
    const Bytes bytes = ReadSample(name);
    CBLP2PNGObject::Image_t image;
    const int r = CBLP2PNGObject().Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), image);
    if (result)
        *result = r;
    return image;
}

// A picture with red and blue exchanged, to show which order is nearer.
Bytes SwapRedBlue(Bytes rgba)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    return rgba;
}

long Distance(const Bytes& a, const Bytes& b, bool withAlpha)
{
    long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (withAlpha || i % 4 != 3)
            sum += std::abs(int(a[i]) - int(b[i]));
    return sum;
}

struct ReferenceCase_t {
    const char* blp;
    const char* png;
    int tolerance;      // largest channel difference allowed
    bool alpha;         // whether the texture has alpha
};

// Pillow's decoders are the source of the pictures: JPEG and palette agree
// exactly; for DXT Pillow widens 5:6:5 without repeating the top bits, so
// its colours sit up to 7 levels lower. The warcraft-rs pictures are the
// sources the palette files were made from.
const ReferenceCase_t ReferenceCases[] = {
    {"pillow_blp1_jpeg.blp", "pillow_blp1_jpeg.png", 1, false},
    {"pillow_blp2_raw.blp", "pillow_blp2_raw.png", 0, false},
    {"pillow_blp2_dxt1.blp", "pillow_blp2_dxt1.png", 7, false},
    {"pillow_blp2_dxt1a.blp", "pillow_blp2_dxt1a.png", 7, true},
    {"warcraftrs_test_simple_with_alpha.blp", "warcraftrs_test_image_source.png", 0, true},
    {"warcraftrs_test_simple_without_alpha.blp", "warcraftrs_test_image_source.png", 0, false},
    {"warcraftrs_test_rect_with_alpha.blp", "warcraftrs_test_image_source_rect.png", 0, true},
};

void PrintTo(const ReferenceCase_t& c, std::ostream* os)
{
    *os << c.blp;
}

class ReferenceTest : public ::testing::TestWithParam<ReferenceCase_t> {};

TEST_P(ReferenceTest, ConvertedPngMatchesTheReferencePicture)
{
    VELLUM_REQUIRE_REALDATA();
    const ReferenceCase_t& c = GetParam();
    CTempDir dir;
    ASSERT_EQ(CBLP2PNGObject().Convert(Sample(c.blp), dir / "out.png"), 0);
    const PngFile_t mine = ReadPng(dir / "out.png");
    PngFile_t reference = ReadPng(Sample(c.png));
    ASSERT_TRUE(mine.ok);
    ASSERT_TRUE(reference.ok);
    ASSERT_EQ(mine.width, reference.width);
    ASSERT_EQ(mine.height, reference.height);
    EXPECT_EQ(mine.colourType, c.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);
    if (!c.alpha)
        for (size_t i = 3; i < reference.rgba.size(); i += 4)
            reference.rgba[i] = 255;
    EXPECT_LE(MaxChannelDifference(mine.rgba, reference.rgba), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(RealTextures, ReferenceTest, ::testing::ValuesIn(ReferenceCases),
                         [](const auto& info) {
                             std::string name = info.param.blp;
                             name = name.substr(0, name.find('.'));
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The tiny warcraft-rs JPEG files are lossy copies of their sources: the
// decode must lie near the source, and nearer than with red and blue swapped.
TEST(RealJpeg, TinyJpegTexturesKeepTheChannelOrderOfTheirSource)
{
    VELLUM_REQUIRE_REALDATA();
    const std::pair<const char*, const char*> cases[] = {
        {"warcraftrs_test_simple_jpg.blp", "warcraftrs_test_image_source.png"},
        {"warcraftrs_test_rect_without_alpha.blp", "warcraftrs_test_image_source_rect_no_alpha.png"}};
    for (const auto& c : cases) {
        int result = -99;
        const CBLP2PNGObject::Image_t image = DecodeSample(c.first, &result);
        ASSERT_EQ(result, 0) << c.first;
        const PngFile_t source = ReadPng(Sample(c.second));
        ASSERT_TRUE(source.ok);
        ASSERT_EQ(image.rgba.size(), source.rgba.size()) << c.first;
        EXPECT_LT(Distance(image.rgba, source.rgba, false), Distance(SwapRedBlue(image.rgba), source.rgba, false))
            << c.first;
        EXPECT_LE(MaxChannelDifference(image.rgba, source.rgba), 32) << c.first;
    }
}

// The Warcraft III textures carry alpha in the fourth JPEG component.
TEST(RealJpeg, SmileyFaceIsYellowWithTransparentCorners)
{
    VELLUM_REQUIRE_REALDATA();
    const CBLP2PNGObject::Image_t image = DecodeSample("mdxviewer_SmileyGW.blp");
    ASSERT_EQ(image.width, 256u);
    ASSERT_TRUE(image.hasAlpha);
    const uint8_t* cheek = &image.rgba[(128 * 256 + 40) * 4];
    EXPECT_GT(cheek[0], 200);
    EXPECT_GT(cheek[1], 150);
    EXPECT_LT(cheek[2], 60);
    EXPECT_EQ(cheek[3], 255);
    EXPECT_LT(image.rgba[3], 16);   // top-left corner
}

// An additive glow: blue on black, its alpha component full throughout.
TEST(RealJpeg, MusicNoteGlowsBlue)
{
    VELLUM_REQUIRE_REALDATA();
    const CBLP2PNGObject::Image_t image = DecodeSample("wc3map_musicnote.blp");
    ASSERT_EQ(image.width, 128u);
    ASSERT_TRUE(image.hasAlpha);
    long red = 0, blue = 0, opaque = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        red += image.rgba[i];
        blue += image.rgba[i + 2];
        opaque += image.rgba[i + 3] >= 250;
    }
    EXPECT_GT(blue, 2 * red);
    EXPECT_EQ(opaque, 128 * 128);
}

TEST(RealJpeg, EveryWarcraftJpegTextureDecodes)
{
    VELLUM_REQUIRE_REALDATA();
    const std::pair<const char*, uint32_t> cases[] = {{"wc3map_Blue_Glow2.blp", 32},
                                                      {"wc3map_musicnote.blp", 128},
                                                      {"mdxviewer_SmileyGW.blp", 256}};
    for (const auto& c : cases) {
        int result = -99;
        const CBLP2PNGObject::Image_t image = DecodeSample(c.first, &result);
        EXPECT_EQ(result, 0) << c.first;
        EXPECT_EQ(image.width, c.second);
        EXPECT_EQ(image.height, c.second);
    }
}

// 425 x 256 in the BLP header, 64512 x 256 in its JPEG frame, garbage in the
// lower mip slots: refused, and no PNG is written.
TEST(RealJpeg, DamagedJpegTextureIsRefusedCleanly)
{
    VELLUM_REQUIRE_REALDATA();
    CTempDir dir;
    EXPECT_EQ(CBLP2PNGObject().Convert(Sample("pillow_blp1_jpeg2.blp"), dir / "out.png"),
              CBLP2PNGObject::ErrorCorrupt);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

// No reference pictures for these: libsquish decodes the same blocks.
struct DxtCase_t {
    const char* blp;
    int flags;
    uint32_t width, height;
};

TEST(RealDxt, TexturesDecodeAsLibsquishDecodesThem)
{
    VELLUM_REQUIRE_REALDATA();
    const DxtCase_t cases[] = {{"wowser_dxt3.blp", squish::kDxt3, 256, 256},
                               {"wowser_dxt5.blp", squish::kDxt5, 512, 512},
                               {"RabbitSkin.blp", squish::kDxt3, 128, 128}};
    for (const DxtCase_t& c : cases) {
        const Bytes bytes = ReadSample(c.blp);
        int result = -99;
        const CBLP2PNGObject::Image_t image = DecodeSample(c.blp, &result);
        ASSERT_EQ(result, 0) << c.blp;
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_TRUE(image.hasAlpha);
        const uint32_t offset = bytes[20] | bytes[21] << 8 | bytes[22] << 16 | uint32_t(bytes[23]) << 24;
        Bytes theirs(image.rgba.size());
        squish::DecompressImage(theirs.data(), c.width, c.height, bytes.data() + offset, c.flags);
        EXPECT_LE(MaxChannelDifference(image.rgba, theirs), 1) << c.blp;
    }
}

TEST(RealPalette, AlphaDepthsGiveTheirLevels)
{
    VELLUM_REQUIRE_REALDATA();
    struct Case_t {
        const char* blp;
        uint32_t width, height;
        int step;   // every alpha is a multiple of it
    } cases[] = {{"wowser_pala1.blp", 32, 32, 255}, {"wowser_pala4.blp", 128, 128, 17}, {"wowser_pala8.blp", 128, 64, 1}};
    for (const Case_t& c : cases) {
        int result = -99;
        const CBLP2PNGObject::Image_t image = DecodeSample(c.blp, &result);
        ASSERT_EQ(result, 0) << c.blp;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(image.hasAlpha);
        bool someTransparent = false, someOpaque = false;
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            EXPECT_EQ(image.rgba[i] % c.step, 0) << c.blp;
            someTransparent |= image.rgba[i] == 0;
            someOpaque |= image.rgba[i] == 255;
        }
        EXPECT_TRUE(someTransparent && someOpaque) << c.blp;
    }
}

// The uncompressed sample has a meaningless alpha depth (136) but real
// alpha: fully opaque or fully clear pixels.
TEST(RealRaw, UncompressedTextureKeepsItsAlpha)
{
    VELLUM_REQUIRE_REALDATA();
    int result = -99;
    const CBLP2PNGObject::Image_t image = DecodeSample("wowser_raw.blp", &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(image.width, 256u);
    EXPECT_TRUE(image.hasAlpha);
    size_t clear = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        EXPECT_TRUE(image.rgba[i] == 0 || image.rgba[i] == 255);
        clear += image.rgba[i] == 0;
    }
    EXPECT_EQ(clear, 25245u);
}

} // namespace
