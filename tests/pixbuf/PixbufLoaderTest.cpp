// The BLP loader module as GTK programs use it: gdk-pixbuf finds it through
// a loaders.cache that gdk-pixbuf-query-loaders made from the built module
// (as the system's trigger makes it from the installed one) and the types
// of the MIME package (as its trigger makes the system's), then opens
// textures by file and by bytes arriving in pieces. Pixels are compared with
// the PNG Tincture writes of the same texture, read back by gdk-pixbuf.
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class PixbufEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // gdk-pixbuf reads the cache named here the first time it looks for
        // a loader; the cache names only our module (PNG is built in).
        const ProgramResult_t query = RunProgram({VELLUM_PIXBUF_QUERY_LOADERS, VELLUM_PIXBUF_MODULE});
        ASSERT_EQ(query.exitCode, 0) << query.err;
        ASSERT_NE(query.out.find("image/x-blp"), std::string::npos) << query.out;
        std::ofstream(dir / "loaders.cache") << query.out;
        ::setenv("GDK_PIXBUF_MODULE_FILE", (dir / "loaders.cache").c_str(), 1);
        // gdk-pixbuf tells a file's type by asking GIO, which asks the
        // shared MIME database: ours as the package installs it.
        fs::create_directories(dir / "share/mime/packages");
        fs::copy_file(std::string(VELLUM_SOURCE_DIR) + "/desktop/vellum-mime.xml", dir / "share/mime/packages/vellum.xml");
        const ProgramResult_t mime = RunProgram({"update-mime-database", dir / "share/mime"});
        ASSERT_EQ(mime.exitCode, 0) << mime.err;
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        ::setenv("XDG_DATA_DIRS", (dir / "share:" + (dirs && *dirs ? dirs : "/usr/local/share:/usr/share")).c_str(), 1);
    }
    CTempDir dir;
};

const ::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new PixbufEnvironment);

struct Pixels_t {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<unsigned char> rgba;   // 4 bytes a pixel whatever the pixbuf holds
};

Pixels_t Unpack(GdkPixbuf* pixbuf)
{
    Pixels_t out;
    out.width = gdk_pixbuf_get_width(pixbuf);
    out.height = gdk_pixbuf_get_height(pixbuf);
    out.alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const guchar* p = pixels + size_t(y) * stride + size_t(x) * channels;
            out.rgba.insert(out.rgba.end(), {p[0], p[1], p[2], channels == 4 ? p[3] : guchar(255)});
        }
    }
    return out;
}

// Loads a file through gdk-pixbuf; the error's text when it fails.
bool Load(const std::string& path, Pixels_t& pixels, std::string& error)
{
    GError* failure = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (pixbuf == nullptr) {
        error = failure ? failure->message : "no error given";
        g_clear_error(&failure);
        return false;
    }
    pixels = Unpack(pixbuf);
    g_object_unref(pixbuf);
    return true;
}

// The texture through the BLP loader against Tincture's PNG of it.
void ExpectSameAsTincturePng(const std::string& blp, const CTempDir& dir)
{
    const std::string png = dir / "tincture.png";
    const int converted = CBLP2PNGObject().Convert(blp, png);
    Pixels_t loaded;
    std::string error;
    if (converted != 0) {
        // What Tincture refuses, the loader refuses too, with a reason.
        EXPECT_FALSE(Load(blp, loaded, error)) << blp;
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(Load(blp, loaded, error)) << blp << ": " << error;
    Pixels_t expected;
    ASSERT_TRUE(Load(png, expected, error)) << error;
    EXPECT_EQ(loaded.width, expected.width) << blp;
    EXPECT_EQ(loaded.height, expected.height) << blp;
    EXPECT_EQ(loaded.alpha, expected.alpha) << blp;
    EXPECT_TRUE(loaded.rgba == expected.rgba) << blp << ": the pixels differ";
}

TEST(BlpPixbufLoader, IsFoundByTypeAndSuffix)
{
    GdkPixbufFormat* found = nullptr;
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* f = formats; f; f = f->next) {
        gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(f->data));
        if (std::string(name) == "blp")
            found = static_cast<GdkPixbufFormat*>(f->data);
        g_free(name);
    }
    g_slist_free(formats);
    ASSERT_NE(found, nullptr);
    gchar** types = gdk_pixbuf_format_get_mime_types(found);
    EXPECT_STREQ(types[0], "image/x-blp");
    g_strfreev(types);
    EXPECT_FALSE(gdk_pixbuf_format_is_writable(found));
}

struct EncodingCase_t {
    const char* label;
    BlpFixtures::Encoding encoding;
    int alphaBits;
};

class BlpPixbufEncoding : public ::testing::TestWithParam<EncodingCase_t> {};

TEST_P(BlpPixbufEncoding, LoadsAsTincturePaintsIt)
{
    CTempDir dir;
    const auto bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(40, 24, true), 40, 24, GetParam().encoding,
                                           GetParam().alphaBits);
    ASSERT_FALSE(bytes.empty());
    const std::string blp = dir.Write("texture.blp", std::string(bytes.begin(), bytes.end()));
    ExpectSameAsTincturePng(blp, dir);
}

using BlpFixtures::Encoding;
INSTANTIATE_TEST_SUITE_P(
    Encodings, BlpPixbufEncoding,
    ::testing::Values(EncodingCase_t{"Blp1Jpeg", Encoding::Blp1Jpeg, 8}, EncodingCase_t{"Blp1JpegOpaque", Encoding::Blp1Jpeg, 0},
                      EncodingCase_t{"Blp1Palette", Encoding::Blp1Palette, 8},
                      EncodingCase_t{"Blp2Palette1BitAlpha", Encoding::Blp2Palette, 1},
                      EncodingCase_t{"Blp2Palette4BitAlpha", Encoding::Blp2Palette, 4},
                      EncodingCase_t{"Blp2PaletteOpaque", Encoding::Blp2Palette, 0},
                      EncodingCase_t{"Blp2Dxt1", Encoding::Blp2Dxt1, 0}, EncodingCase_t{"Blp2Dxt1Alpha", Encoding::Blp2Dxt1, 1},
                      EncodingCase_t{"Blp2Dxt3", Encoding::Blp2Dxt3, 8}, EncodingCase_t{"Blp2Dxt5", Encoding::Blp2Dxt5, 8},
                      EncodingCase_t{"Blp2Raw", Encoding::Blp2Raw, 8}),
    [](const ::testing::TestParamInfo<EncodingCase_t>& info) { return std::string(info.param.label); });

TEST(BlpPixbufLoader, RealTexturesLoadAsTincturePaintsThem)
{
    const fs::path folder = fs::path(VELLUM_REALDATA_DIR) / "blp";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no real samples in " << folder;
    CTempDir dir;
    int seen = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() != ".blp")
            continue;
        ++seen;
        ExpectSameAsTincturePng(item.path().string(), dir);
    }
    EXPECT_GT(seen, 0);
}

TEST(BlpPixbufLoader, BytesArrivingInPiecesMakeTheSamePicture)
{
    const auto bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(64, 32), 64, 32, Encoding::Blp2Dxt5);
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_mime_type("image/x-blp", nullptr);
    ASSERT_NE(loader, nullptr);
    for (size_t at = 0; at < bytes.size(); at += 100) {
        const size_t piece = std::min<size_t>(100, bytes.size() - at);
        ASSERT_TRUE(gdk_pixbuf_loader_write(loader, bytes.data() + at, piece, nullptr));
    }
    ASSERT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
    const Pixels_t pixels = Unpack(gdk_pixbuf_loader_get_pixbuf(loader));
    g_object_unref(loader);
    CBLP2PNGObject::Image_t image;
    ASSERT_EQ(CBLP2PNGObject().Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), image), 0);
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.height, 32);
    EXPECT_TRUE(pixels.rgba == image.rgba);
}

TEST(BlpPixbufLoader, AskedForASmallerSizeScales)
{
    CTempDir dir;
    const auto bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(64, 32), 64, 32, Encoding::Blp2Raw);
    const std::string blp = dir.Write("t.blp", std::string(bytes.begin(), bytes.end()));
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(blp.c_str(), 16, 16, nullptr);
    ASSERT_NE(pixbuf, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 16);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), 8);
    g_object_unref(pixbuf);
}

TEST(BlpPixbufLoader, DamagedTexturesGiveAnErrorNotACrash)
{
    CTempDir dir;
    const auto bytes = BlpFixtures::Encode(BlpFixtures::TestPicture(64, 64), 64, 64, Encoding::Blp2Palette);
    for (size_t keep : {size_t(4), size_t(20), size_t(150), bytes.size() / 2}) {
        const std::string blp = dir.Write("cut.blp", std::string(bytes.begin(), bytes.begin() + keep));
        Pixels_t pixels;
        std::string error;
        EXPECT_FALSE(Load(blp, pixels, error)) << keep;
        EXPECT_FALSE(error.empty()) << keep;
    }
}

} // namespace
