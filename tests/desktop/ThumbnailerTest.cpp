// The thumbnailer entry as a file manager uses it: its Exec line with %i,
// %o and %s filled in, run through PATH, for the MIME types it names; the
// picture it writes is read back with gdk-pixbuf.
#include "BlpFixtures.h"
#include "M2Fixtures.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string EntryValue(const std::string& key)
{
    std::ifstream in(std::string(VELLUM_SOURCE_DIR) + "/desktop/vellum.thumbnailer");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

// Runs the Exec line as a file manager does: split at spaces, each field
// code replaced by one argument, the program found in PATH (this build's).
ProgramResult_t RunThumbnailer(const std::string& in, const std::string& out, int size)
{
    std::vector<std::string> argv;
    std::istringstream words(EntryValue("Exec"));
    std::string word;
    while (words >> word) {
        if (word == "%i")
            word = in;
        else if (word == "%o")
            word = out;
        else if (word == "%s")
            word = std::to_string(size);
        argv.push_back(word);
    }
    ProgramOptions_t options;
    options.env = {{"PATH", std::string(VELLUM_BINARY_DIR) + "/bin:/usr/bin:/bin"}};
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    return RunProgram(argv, options);
}

struct Picture_t {
    int width = 0, height = 0;
    int covered = 0;   // pixels not fully clear
};

bool ReadPicture(const std::string& path, Picture_t& picture)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (pixbuf == nullptr)
        return false;
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            picture.covered += channels < 4 || pixels[size_t(y) * stride + size_t(x) * channels + 3] != 0;
    }
    g_object_unref(pixbuf);
    return true;
}

TEST(Thumbnailer, NamesTheTypesOfTexturesAndModelsAndVellum)
{
    EXPECT_EQ(EntryValue("MimeType"), "image/x-blp;model/x-m2;");
    EXPECT_EQ(EntryValue("TryExec"), "vellum");
}

struct ThumbnailCase_t {
    const char* label;
    uint32_t width, height;
    int size;
    int expectWidth, expectHeight;
};

class TextureThumbnail : public ::testing::TestWithParam<ThumbnailCase_t> {};

TEST_P(TextureThumbnail, FitsTheSizeAndKeepsTheShape)
{
    CTempDir dir;
    const auto& c = GetParam();
    const auto bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(c.width, c.height), c.width, c.height,
                                           BlpFixtures::Encoding::Blp2Dxt5);
    const std::string in = dir.Write("Skin.blp", std::string(bytes.begin(), bytes.end()));
    const auto result = RunThumbnailer(in, dir / "out.png", c.size);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture_t picture;
    ASSERT_TRUE(ReadPicture(dir / "out.png", picture));
    EXPECT_EQ(picture.width, c.expectWidth);
    EXPECT_EQ(picture.height, c.expectHeight);
    EXPECT_GT(picture.covered, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TextureThumbnail,
    ::testing::Values(ThumbnailCase_t{"LargeSquare", 512, 512, 128, 128, 128},
                      ThumbnailCase_t{"Wide", 256, 64, 128, 128, 32},
                      ThumbnailCase_t{"Tall", 32, 256, 64, 8, 64},
                      ThumbnailCase_t{"SmallerThanAskedStaysAsItIs", 64, 32, 256, 64, 32}),
    [](const ::testing::TestParamInfo<ThumbnailCase_t>& info) { return std::string(info.param.label); });

TEST(Thumbnailer, DrawsAModelFileWithItsSkinBesideIt)
{
    CTempDir dir;
    const auto model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "Side.blp", "Top.blp"));
    const auto skin = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
    const std::string in = dir.Write("Cube.m2", std::string(model.begin(), model.end()));
    dir.Write("Cube00.skin", std::string(skin.begin(), skin.end()));
    const auto result = RunThumbnailer(in, dir / "out.png", 128);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture_t picture;
    ASSERT_TRUE(ReadPicture(dir / "out.png", picture));
    EXPECT_EQ(picture.width, 128);
    EXPECT_EQ(picture.height, 128);
    // The cube covers the middle of the picture, not the whole of it.
    EXPECT_GT(picture.covered, 128 * 128 / 10);
    EXPECT_LT(picture.covered, 128 * 128);
}

TEST(Thumbnailer, RefusesWhatItCannotDrawAndWritesNothing)
{
    CTempDir dir;
    const auto model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "a", "b"));
    const std::string lone = dir.Write("Lone.m2", std::string(model.begin(), model.end()));   // no skin beside it
    const std::string text = dir.Write("notes.blp", "plain text");
    const std::string cut = dir.Write("cut.blp", "BLP2\x01");
    for (const std::string& in : {lone, text, cut, dir / "missing.blp"}) {
        const auto result = RunThumbnailer(in, dir / "out.png", 64);
        EXPECT_EQ(result.exitCode, 1) << in;
        EXPECT_NE(result.err.find("vellum: "), std::string::npos) << in;
        EXPECT_FALSE(std::ifstream(dir / "out.png").good()) << in;
    }
}

} // namespace
