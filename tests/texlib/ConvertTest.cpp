// The file-to-file, memory-to-file and memory-to-memory contracts: a PNG of
// the texture at the path given (or in the bytes) after 0, and nothing left
// behind after a failure.
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"
#include "PngFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Enc = BlpFixtures::Encoding;
typedef std::vector<uint8_t> Bytes;
namespace fs = std::filesystem;

std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::set<std::string> Listing(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class ConvertTest : public ::testing::Test {
protected:
    Bytes Texture(Enc encoding, int alphaBits = -1) const
    {
        return BlpFixtures::Encode(BlpFixtures::TestPicture(24, 16), 24, 16, encoding, alphaBits);
    }

    CTempDir dir;
    CBLP2PNGObject converter;
};

TEST_F(ConvertTest, FileToFileWritesThePixelsOfTheTopLevel)
{
    const Bytes blp = Texture(Enc::Blp2Palette, 8);
    const std::string in = dir.Write("a.blp", AsString(blp));
    ASSERT_EQ(converter.Convert(in, dir / "a.blp.png"), 0);
    const PngFile_t png = ReadPng(dir / "a.blp.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 24u);
    EXPECT_EQ(png.height, 16u);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGBA);
    EXPECT_EQ(png.rgba, BlpFixtures::TestPicture(24, 16));
}

TEST_F(ConvertTest, MemoryToFileWritesTheSameFileAsFileToFile)
{
    const Bytes blp = Texture(Enc::Blp2Dxt5);
    const std::string in = dir.Write("b.blp", AsString(blp));
    ASSERT_EQ(converter.Convert(in, dir / "from-file.png"), 0);
    ASSERT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), dir / "from-memory.png"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "from-file.png"), ReadFileBytes(dir / "from-memory.png"));
}

// PNG bytes in memory are the very file the file-writing conversion leaves,
// with and without alpha; a texture that does not decode gives none.
TEST_F(ConvertTest, MemoryToBytesGivesTheBytesOfTheFile)
{
    for (const int alphaBits : {0, 8}) {
        SCOPED_TRACE(alphaBits);
        const Bytes blp = Texture(alphaBits == 0 ? Enc::Blp2Dxt1 : Enc::Blp2Raw, alphaBits);
        const std::string file = dir / ("file-" + std::to_string(alphaBits) + ".png");
        ASSERT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), file), 0);
        Bytes png = {1, 2, 3};
        ASSERT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), png), 0);
        EXPECT_EQ(ReadFileBytes(file), AsString(png));
    }
    const Bytes damaged = {'B', 'L', 'P', '2', 0, 0};
    Bytes png = {1, 2, 3};
    EXPECT_NE(converter.Convert(damaged.data(), static_cast<uint32_t>(damaged.size()), png), 0);
    EXPECT_TRUE(png.empty());
    CBLP2PNGObject::Image_t empty;
    EXPECT_EQ(converter.EncodePNG(empty, png), CBLP2PNGObject::ErrorOutput);
    EXPECT_TRUE(png.empty());
}

TEST_F(ConvertTest, TexturesWithoutAlphaBecomeRgbPngs)
{
    const Bytes blp = Texture(Enc::Blp2Dxt1, 0);
    ASSERT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), dir / "rgb.png"), 0);
    const PngFile_t png = ReadPng(dir / "rgb.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(converter.Decode(blp.data(), static_cast<uint32_t>(blp.size()), image), 0);
    EXPECT_EQ(png.rgba, image.rgba);
}

TEST_F(ConvertTest, AnExistingPngIsReplacedOnSuccess)
{
    dir.Write("out.png", "old contents");
    const Bytes blp = Texture(Enc::Blp2Raw);
    ASSERT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), dir / "out.png"), 0);
    EXPECT_TRUE(ReadPng(dir / "out.png").ok);
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"out.png"}));
}

// Every way to fail: no PNG, nothing else in the folder, and a file that
// was there before is untouched.
struct FailureCase_t {
    const char* name;
    Bytes bytes;
    int expected;
};

Bytes Damaged()
{
    Bytes blp = BlpFixtures::Encode(BlpFixtures::TestPicture(8, 8), 8, 8, Enc::Blp2Dxt3);
    blp[20] = 0xFF;
    blp[23] = 0x7F;   // top level far past the end
    return blp;
}

void PrintTo(const FailureCase_t& c, std::ostream* os)
{
    *os << c.name;
}

class ConvertFailureTest : public ::testing::TestWithParam<FailureCase_t> {};

TEST_P(ConvertFailureTest, LeavesNoPngBehind)
{
    CTempDir dir;
    const FailureCase_t& c = GetParam();
    const Bytes& bytes = c.bytes;
    EXPECT_EQ(CBLP2PNGObject().Convert(bytes.data(), static_cast<uint32_t>(bytes.size()), dir / "x.png"),
              c.expected);
    EXPECT_TRUE(Listing(dir.Path()).empty());

    const std::string in = dir.Write("x.blp", AsString(bytes));
    EXPECT_EQ(CBLP2PNGObject().Convert(in, dir / "x.png"), c.expected);
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"x.blp"}));

    dir.Write("x.png", "keep me");
    EXPECT_EQ(CBLP2PNGObject().Convert(in, dir / "x.png"), c.expected);
    EXPECT_EQ(ReadFileBytes(dir / "x.png"), "keep me");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"x.blp", "x.png"}));
}

const FailureCase_t FailureCases[] = {
    {"Empty", {}, CBLP2PNGObject::ErrorNotBLP},
    {"NotABlp", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, CBLP2PNGObject::ErrorNotBLP},
    {"TopLevelPastTheEnd", Damaged(), CBLP2PNGObject::ErrorTruncated},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ConvertFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertTest, AMissingInputFileIsAnInputError)
{
    EXPECT_EQ(converter.Convert(dir / "missing.blp", dir / "out.png"), CBLP2PNGObject::ErrorInput);
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

TEST_F(ConvertTest, ADirectoryAsInputIsAnInputError)
{
    fs::create_directory(dir / "folder.blp");
    EXPECT_EQ(converter.Convert(dir / "folder.blp", dir / "out.png"), CBLP2PNGObject::ErrorInput);
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(ConvertTest, AMissingOutputFolderIsAnOutputError)
{
    const Bytes blp = Texture(Enc::Blp2Raw);
    EXPECT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), dir / "no/such/dir/out.png"),
              CBLP2PNGObject::ErrorOutput);
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

TEST_F(ConvertTest, ADirectoryAtTheOutputPathIsLeftAlone)
{
    fs::create_directory(dir / "out.png");
    dir.Write("out.png/inside", "x");
    const Bytes blp = Texture(Enc::Blp2Raw);
    EXPECT_EQ(converter.Convert(blp.data(), static_cast<uint32_t>(blp.size()), dir / "out.png"),
              CBLP2PNGObject::ErrorOutput);
    EXPECT_TRUE(fs::is_directory(dir / "out.png"));
    EXPECT_EQ(ReadFileBytes(dir / "out.png/inside"), "x");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"out.png"}));
}

TEST_F(ConvertTest, EveryResultHasAText)
{
    for (int code = CBLP2PNGObject::ErrorOutput; code <= 0; ++code)
        EXPECT_STRNE(CBLP2PNGObject::ResultText(code), "unknown failure") << code;
}

TEST_F(ConvertTest, WritePngRefusesAPictureWhosePixelsDoNotMatchItsSize)
{
    CBLP2PNGObject::Image_t image;
    image.width = 4;
    image.height = 4;
    image.rgba.resize(4 * 4 * 4 - 1);
    EXPECT_EQ(converter.WritePNG(image, dir / "bad.png"), CBLP2PNGObject::ErrorOutput);
    EXPECT_TRUE(Listing(dir.Path()).empty());
}

} // namespace
