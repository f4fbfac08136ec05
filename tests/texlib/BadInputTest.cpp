// Damaged and hostile textures: each gets a non-zero result and no picture,
// never a crash or a read outside the bytes given.
#include "BLP2PNGObject.h"
#include "BlpBytes.h"
#include "BlpFixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Enc = BlpFixtures::Encoding;
typedef std::vector<uint8_t> Bytes;
typedef CBLP2PNGObject Blp;

// Decodes from a heap copy of exactly the given size, so that a read past
// the end lands outside the allocation (and a sanitizer build reports it).
int DecodeExact(const Bytes& bytes, CBLP2PNGObject::Image_t& image)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return CBLP2PNGObject().Decode(copy.get(), static_cast<uint32_t>(bytes.size()), image);
}

int DecodeExact(const Bytes& bytes)
{
    CBLP2PNGObject::Image_t image;
    const int result = DecodeExact(bytes, image);
    if (result != 0) {
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_EQ(image.width, 0u);
    }
    return result;
}

Bytes Sample(Enc encoding, uint32_t width = 8, uint32_t height = 8, bool mips = true)
{
    return BlpFixtures::Encode(BlpFixtures::TestPicture(width, height), width, height, encoding, -1, mips);
}

bool IsBlp1(Enc encoding)
{
    return encoding == Enc::Blp1Jpeg || encoding == Enc::Blp1Palette;
}

const Enc AllEncodings[] = {Enc::Blp1Jpeg, Enc::Blp1Palette, Enc::Blp2Palette, Enc::Blp2Dxt1,
                            Enc::Blp2Dxt3, Enc::Blp2Dxt5, Enc::Blp2Raw};

// ---- truncation ----

class TruncationTest : public ::testing::TestWithParam<Enc> {};

// Cut anywhere before the end of the top level: refused. The lower levels
// are not needed, so cuts after it still decode.
TEST_P(TruncationTest, EveryCutBeforeTheEndOfTheTopLevelIsRefused)
{
    const Enc encoding = GetParam();
    const Bytes whole = Sample(encoding);
    const size_t offsetAt = IsBlp1(encoding) ? Blp1MipOffsetAt : Blp2MipOffsetAt;
    const size_t sizeAt = IsBlp1(encoding) ? Blp1MipSizeAt : Blp2MipSizeAt;
    const size_t topEnd = GetLe32(whole, offsetAt) + GetLe32(whole, sizeAt);
    ASSERT_LT(topEnd, whole.size());
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + cut);
        const int result = DecodeExact(part);
        if (cut < topEnd)
            EXPECT_NE(result, 0) << "cut at " << cut;
        else
            EXPECT_EQ(result, 0) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEncoding, TruncationTest, ::testing::ValuesIn(AllEncodings));

TEST(BadInput, NothingAtAllIsRefused)
{
    CBLP2PNGObject::Image_t image;
    EXPECT_EQ(CBLP2PNGObject().Decode(nullptr, 0, image), Blp::ErrorNotBLP);
    EXPECT_EQ(CBLP2PNGObject().Decode(nullptr, 100, image), Blp::ErrorNotBLP);
    EXPECT_EQ(DecodeExact(Bytes()), Blp::ErrorNotBLP);
}

// ---- header fields ----

struct HeaderCase_t {
    const char* name;
    Enc encoding;
    std::function<void(Bytes&)> damage;
    int expected;
};

void SetByte(Bytes& b, size_t at, uint8_t value)
{
    b[at] = value;
}

const HeaderCase_t HeaderCases[] = {
    {"WrongMagic", Enc::Blp2Dxt1, [](Bytes& b) { b[3] = '3'; }, Blp::ErrorNotBLP},
    {"LowerCaseMagic", Enc::Blp1Palette, [](Bytes& b) { b[0] = 'b'; }, Blp::ErrorNotBLP},
    {"PngInsteadOfBlp", Enc::Blp2Raw, [](Bytes& b) { b[0] = 0x89; b[1] = 'P'; b[2] = 'N'; b[3] = 'G'; },
     Blp::ErrorNotBLP},
    {"Blp1UnknownCompression", Enc::Blp1Palette, [](Bytes& b) { PutLe32(b, 4, 2); }, Blp::ErrorUnsupported},
    {"Blp1PaletteAlphaDepth4", Enc::Blp1Palette, [](Bytes& b) { PutLe32(b, 8, 4); }, Blp::ErrorUnsupported},
    {"Blp2VersionZero", Enc::Blp2Palette, [](Bytes& b) { PutLe32(b, 4, 0); }, Blp::ErrorUnsupported},
    {"Blp2CompressionZero", Enc::Blp2Palette, [](Bytes& b) { SetByte(b, 8, 0); }, Blp::ErrorUnsupported},
    {"Blp2CompressionFour", Enc::Blp2Raw, [](Bytes& b) { SetByte(b, 8, 4); }, Blp::ErrorUnsupported},
    {"Blp2PaletteAlphaDepth2", Enc::Blp2Palette, [](Bytes& b) { SetByte(b, 9, 2); }, Blp::ErrorUnsupported},
    {"Blp2DxtAlphaType2", Enc::Blp2Dxt5, [](Bytes& b) { SetByte(b, 10, 2); }, Blp::ErrorUnsupported},
    {"Blp2DxtAlphaType8", Enc::Blp2Dxt3, [](Bytes& b) { SetByte(b, 10, 8); }, Blp::ErrorUnsupported},
    {"ZeroWidth", Enc::Blp2Raw, [](Bytes& b) { PutLe32(b, 12, 0); }, Blp::ErrorDimensions},
    {"ZeroHeight", Enc::Blp1Jpeg, [](Bytes& b) { PutLe32(b, 16, 0); }, Blp::ErrorDimensions},
    {"WidthAboveLimit", Enc::Blp2Dxt1, [](Bytes& b) { PutLe32(b, 12, Blp::MaxDimension + 1); },
     Blp::ErrorDimensions},
    {"HugeHeight", Enc::Blp1Palette, [](Bytes& b) { PutLe32(b, 16, 0xFFFFFFFFu); }, Blp::ErrorDimensions},
    {"LargestSizeWithoutTheData", Enc::Blp2Raw,
     [](Bytes& b) { PutLe32(b, 12, Blp::MaxDimension); PutLe32(b, 16, Blp::MaxDimension); }, Blp::ErrorTruncated},
    {"MipOffsetAtTheEnd", Enc::Blp2Dxt5,
     [](Bytes& b) { PutLe32(b, Blp2MipOffsetAt, static_cast<uint32_t>(b.size())); }, Blp::ErrorTruncated},
    {"MipOffsetFarPastTheEnd", Enc::Blp1Palette, [](Bytes& b) { PutLe32(b, Blp1MipOffsetAt, 0xFFFFFFF0u); },
     Blp::ErrorTruncated},
    {"MipSizePastTheEnd", Enc::Blp2Palette,
     [](Bytes& b) { PutLe32(b, Blp2MipSizeAt, static_cast<uint32_t>(b.size())); }, Blp::ErrorTruncated},
    {"MipOffsetPlusSizeWrapsAround", Enc::Blp2Raw,
     [](Bytes& b) { PutLe32(b, Blp2MipOffsetAt, 0x80000000u); PutLe32(b, Blp2MipSizeAt, 0x80000000u); },
     Blp::ErrorTruncated},
    {"MipSizeTooSmallForThePicture", Enc::Blp2Dxt3,
     [](Bytes& b) { PutLe32(b, Blp2MipSizeAt, GetLe32(b, Blp2MipSizeAt) - 1); }, Blp::ErrorTruncated},
    {"PaletteMipTooSmallForItsAlpha", Enc::Blp2Palette,
     [](Bytes& b) { PutLe32(b, Blp2MipSizeAt, 64); }, Blp::ErrorTruncated},
    {"LargerSidesThanTheMipHolds", Enc::Blp2Dxt1, [](Bytes& b) { PutLe32(b, 12, 16); }, Blp::ErrorTruncated},
    {"JpegHeaderSizePastTheEnd", Enc::Blp1Jpeg,
     [](Bytes& b) { PutLe32(b, 156, static_cast<uint32_t>(b.size()) - 159); }, Blp::ErrorTruncated},
    {"JpegHeaderSizeHuge", Enc::Blp1Jpeg, [](Bytes& b) { PutLe32(b, 156, 0xFFFFFFFFu); }, Blp::ErrorTruncated},
    {"JpegEmptyMip", Enc::Blp1Jpeg, [](Bytes& b) { PutLe32(b, Blp1MipSizeAt, 0); }, Blp::ErrorTruncated},
    {"JpegSidesDifferFromTheHeader", Enc::Blp1Jpeg, [](Bytes& b) { PutLe32(b, 12, 9); }, Blp::ErrorCorrupt},
    {"JpegStreamCutShort", Enc::Blp1Jpeg,
     [](Bytes& b) { PutLe32(b, Blp1MipSizeAt, GetLe32(b, Blp1MipSizeAt) / 2); }, Blp::ErrorCorrupt},
    {"JpegHeaderNotJpeg", Enc::Blp1Jpeg,
     [](Bytes& b) { for (size_t i = 160; i < 160 + GetLe32(b, 156); ++i) b[i] = 0x55; }, Blp::ErrorCorrupt},
};

void PrintTo(const HeaderCase_t& c, std::ostream* os)
{
    *os << c.name;
}

class HeaderTest : public ::testing::TestWithParam<HeaderCase_t> {};

TEST_P(HeaderTest, IsRefusedWithItsReason)
{
    const HeaderCase_t& c = GetParam();
    Bytes bytes = Sample(c.encoding);
    ASSERT_EQ(DecodeExact(bytes), 0) << "the undamaged sample must decode";
    c.damage(bytes);
    EXPECT_EQ(DecodeExact(bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Damaged, HeaderTest, ::testing::ValuesIn(HeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- JPEG content ----

// A three-component JPEG (ordinary YCbCr) where the format has four.
Bytes ThreeComponentJpeg(uint32_t width, uint32_t height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width * 3, 128);
    while (info.next_scanline < height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes stream(buffer, buffer + length);
    std::free(buffer);
    return stream;
}

TEST(BadJpeg, ThreeComponentContentIsUnsupported)
{
    const Bytes jpeg = ThreeComponentJpeg(8, 8);
    Bytes bytes(160 + jpeg.size(), 0);
    std::memcpy(bytes.data(), "BLP1", 4);
    PutLe32(bytes, 8, 8);
    PutLe32(bytes, 12, 8);
    PutLe32(bytes, 16, 8);
    PutLe32(bytes, 156, 0);
    PutLe32(bytes, Blp1MipOffsetAt, 160);
    PutLe32(bytes, Blp1MipSizeAt, static_cast<uint32_t>(jpeg.size()));
    std::copy(jpeg.begin(), jpeg.end(), bytes.begin() + 160);
    EXPECT_EQ(DecodeExact(bytes), Blp::ErrorUnsupported);
}

TEST(BadJpeg, ScrambledEntropyDataIsRefused)
{
    Bytes bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(64, 64, true), 64, 64, Enc::Blp1Jpeg, 8, false, 80);
    const uint32_t offset = GetLe32(bytes, Blp1MipOffsetAt), size = GetLe32(bytes, Blp1MipSizeAt);
    // Markers (0xFF..) in the scan data make the decoder stop early.
    for (uint32_t i = offset + size / 2; i < offset + size - 2; i += 7)
        bytes[i] = 0xFF;
    EXPECT_NE(DecodeExact(bytes), 0);
}

// ---- random damage ----

// Flipped bytes anywhere: whatever the result, no crash, and a success
// still delivers a whole picture of the stated size.
TEST(RandomDamage, FlippedBytesNeverBreakTheDecoder)
{
    std::mt19937 random(7);
    for (Enc encoding : AllEncodings) {
        const Bytes original = Sample(encoding, 16, 8);
        for (int round = 0; round < 400; ++round) {
            Bytes bytes = original;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f) {
                // Mostly the header, where the counts and offsets are.
                const size_t limit = (random() % 2) ? std::min<size_t>(bytes.size(), 200) : bytes.size();
                bytes[random() % limit] = static_cast<uint8_t>(random());
            }
            CBLP2PNGObject::Image_t image;
            if (DecodeExact(bytes, image) == 0) {
                ASSERT_GT(image.width, 0u);
                ASSERT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
            }
        }
    }
}

} // namespace
