// The "BLP" page: textures from the archive and from disk, the picture on
// the canvas, its scroll geometry and "&Save To..".
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookBLPPanel.h"
#include "ScrolledBitmapCanvas.h"
#include "WxText.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "RealData.h"

namespace {

namespace fs = std::filesystem;
using BlpFixtures::Encoding;

const uint32_t Width = 16;
const uint32_t Height = 8;

std::string Bytes(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An uncompressed texture, so every pixel comes back exactly.
std::vector<unsigned char> SmallTexture()
{
    return BlpFixtures::Encode(BlpFixtures::TestPicture(Width, Height), Width, Height, Encoding::Blp2Raw, 8, false);
}

std::vector<unsigned char> BrokenTexture()
{
    std::vector<unsigned char> bytes = SmallTexture();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A PNG file read by its 8-bit path, as the program names files.
wxImage PngFile(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    wxLogNull quiet;
    image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return image;
}

// Whether the image holds exactly the test picture, alpha included.
::testing::AssertionResult IsTestPicture(const wxImage& image)
{
    if (!image.IsOk())
        return ::testing::AssertionFailure() << "no image";
    if (image.GetWidth() != static_cast<int>(Width) || image.GetHeight() != static_cast<int>(Height))
        return ::testing::AssertionFailure() << "size " << image.GetWidth() << "x" << image.GetHeight();
    if (!image.HasAlpha())
        return ::testing::AssertionFailure() << "no alpha";
    const std::vector<unsigned char> rgba = BlpFixtures::TestPicture(Width, Height);
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x) {
            const unsigned char* p = &rgba[(y * Width + x) * 4];
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            if (image.GetRed(ix, iy) != p[0] || image.GetGreen(ix, iy) != p[1] || image.GetBlue(ix, iy) != p[2] ||
                image.GetAlpha(ix, iy) != p[3])
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
        }
    return ::testing::AssertionSuccess();
}

// The virtual size the scroll geometry was given. The window reports at
// least its client area, so it is shrunk first.
wxSize ScrollExtent(wxScrolledWindow* canvas)
{
    canvas->SetSize(1, 1);
    return canvas->GetVirtualSize();
}

// Whether the scroll bar in that direction has anywhere to go.
bool Scrolls(wxScrolledWindow* canvas, int orient)
{
    return canvas->GetScrollRange(orient) > canvas->GetScrollThumb(orient);
}

class TexturePageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        CMpqBuilder builder;
        builder.Add("Textures\\Small.blp", SmallTexture());
        builder.Add("Textures\\Shout.BLP", SmallTexture());
        builder.Add("Textures\\Broken.blp", BrokenTexture());
        archive = work / "textures.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    }

    CNotebookBLPPanel* Page() { return static_cast<CNotebookBLPPanel*>(frame->Viewers().Book().GetPanel(PT_BLP)); }
    CNotebookBLPPanel::CScrolledBitmapCanvas* Canvas() { return Page()->Canvas(); }

    void SaveTo()
    {
        wxCommandEvent event(wxEVT_MENU, CNotebookBLPPanel::ID_SAVE_TO);
        event.SetEventObject(Canvas());
        Canvas()->ProcessWindowEvent(event);
    }

    // Opens a file from disk the way "Parse &BLP.." does.
    void OpenLoose(const std::string& path)
    {
        prompt.files.push_back(path);
        Command(CMainFrame::ID_MENU_PARSE_BLP);
    }

    std::string archive;
};

TEST_F(TexturePageTest, AnArchiveTextureIsShownAndLeavesNothingInTheCache)
{
    Activate(Find({wxT("Textures"), wxT("Small.blp")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(frame->Book()->GetPageText(2), wxT("BLP"));
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    EXPECT_EQ(Page()->NameLabel(), wxT("Textures\\Small.blp"));
    EXPECT_TRUE(IsTestPicture(Canvas()->Bitmap().ConvertToImage()));
    EXPECT_EQ(ScrollExtent(Canvas()), wxSize(Width, Height));
    int unitX = 0, unitY = 0;
    Canvas()->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(unitX, 1);
    EXPECT_EQ(unitY, 1);
    EXPECT_EQ(Canvas()->GetViewStart(), wxPoint(0, 0));
    EXPECT_TRUE(fs::is_empty("cache"));
    EXPECT_TRUE(prompt.messages.empty());

    // The dispatch lower-cases the suffix; the second texture reuses the page.
    Activate(Find({wxT("Textures"), wxT("Shout.BLP")}));
    EXPECT_EQ(frame->Book()->GetPageCount(), 3u);
    EXPECT_EQ(Page()->NameLabel(), wxT("Textures\\Shout.BLP"));
    EXPECT_TRUE(Canvas()->Bitmap().IsOk());
    EXPECT_TRUE(fs::is_empty("cache"));
}

TEST_F(TexturePageTest, ANameInAnotherCodePageIsShownAndSaved)
{
    // Archive names are bytes; this one is not valid text in a UTF-8 locale.
    const std::string name = "Caf\xE9.blp";
    CMpqBuilder builder;
    builder.Add("Textures\\" + name, SmallTexture());
    const std::string other = work / "codepage.MPQ";
    ASSERT_TRUE(builder.Write(other));
    ASSERT_EQ(0, frame->LoadArchive(other, wxT("*")));
    Activate(Find({wxT("Textures"), WxText::ToWx(name)}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(IsTestPicture(Canvas()->Bitmap().ConvertToImage()));
    EXPECT_TRUE(fs::is_empty("cache"));

    const std::string out = work / ("saved " + name + ".png");
    prompt.files.push_back(out);
    SaveTo();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(IsTestPicture(PngFile(out)));
}

TEST_F(TexturePageTest, SaveToWritesThePictureAfterItsCacheFileIsGone)
{
    Activate(Find({wxT("Textures"), wxT("Small.blp")}));
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(fs::is_empty("cache"));

    const std::string out = work / "saved.png";
    prompt.files.push_back(out);
    SaveTo();
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Save PNG file...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "Small.blp.png");
    EXPECT_EQ(prompt.dialogs[0].wildcard, "PNG Files (*.png)|*.png");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(IsTestPicture(PngFile(out)));

    // Cancelling writes nothing and says nothing.
    fs::remove(out);
    SaveTo();
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(prompt.messages.empty());

    prompt.files.push_back(work / "no-such-folder/saved.png");
    SaveTo();
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Save PNG file failed."}));
}

TEST_F(TexturePageTest, BeforeAnyTextureTheMenuIsOfferedAndSavingFails)
{
    frame->Viewers().Book().ShowPanel(PT_BLP, true);
    ASSERT_NE(Page(), nullptr);
    std::unique_ptr<wxMenu> menu(CNotebookBLPPanel::CScrolledBitmapCanvas::CreateContextMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    const wxMenuItem* item = menu->FindItemByPosition(0);
    EXPECT_EQ(item->GetId(), CNotebookBLPPanel::ID_SAVE_TO);
    EXPECT_EQ(item->GetItemLabel(), wxT("&Save To.."));

    const std::string out = work / "nothing.png";
    prompt.files.push_back(out);
    SaveTo();
    EXPECT_EQ(prompt.dialogs.back().defaultFile, "");
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Save PNG file failed."}));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(TexturePageTest, ALooseTextureIsConvertedInTheCacheAndNothingIsWrittenBesideIt)
{
    fs::create_directory(work / "mine");
    const std::string loose = work.Write("mine/a.blp", Bytes(SmallTexture()));
    const std::string own = work.Write("mine/a.blp.png", "the user's own file");
    OpenLoose(loose);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Open BLP file...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "*.blp");
    EXPECT_EQ(prompt.dialogs[0].wildcard, "BLP Files (*.blp)|*.blp|All Files (*.*)|*.*");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->NameLabel(), wxString(loose));
    EXPECT_TRUE(IsTestPicture(Canvas()->Bitmap().ConvertToImage()));
    EXPECT_TRUE(prompt.messages.empty());
    // The folder holds what it held; the cache is left empty.
    EXPECT_TRUE(fs::exists(loose));
    EXPECT_EQ(ReadFileBytes(own), "the user's own file");
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "mine"), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_empty("cache"));

    // A saved copy is offered under the texture's name with ".png".
    prompt.files.push_back(work / "copy.png");
    SaveTo();
    EXPECT_EQ(prompt.dialogs.back().defaultFile, "a.blp.png");
    EXPECT_TRUE(IsTestPicture(PngFile(work / "copy.png")));
}

struct BadTexture_t {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadTexture_t& c, std::ostream* out)
{
    *out << c.name;
}

class BadTextureTest : public TexturePageTest, public ::testing::WithParamInterface<BadTexture_t> {};

TEST_P(BadTextureTest, FromDiskFailsWithAMessageAndLeavesThePageEmpty)
{
    OpenLoose(work.Write("good.blp", Bytes(SmallTexture())));
    ASSERT_TRUE(Canvas()->Bitmap().IsOk());

    const std::string bad = work.Write("bad.blp", GetParam().bytes);
    OpenLoose(bad);
    // The first line as before, the converter's reason below it.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Parse BLP file failed.\n", 0), 0u) << prompt.messages[0];
    EXPECT_GT(prompt.messages[0].size(), std::string("Parse BLP file failed.\n").size());
    EXPECT_FALSE(fs::exists(bad + ".png"));
    EXPECT_TRUE(fs::is_empty("cache"));
    EXPECT_TRUE(fs::exists(bad));
    // The name strip shows the bad file, so the picture of the good one goes.
    EXPECT_EQ(Page()->NameLabel(), wxString(bad));
    EXPECT_FALSE(Canvas()->Bitmap().IsOk());
}

INSTANTIATE_TEST_SUITE_P(Textures, BadTextureTest,
                         ::testing::Values(BadTexture_t{"Empty", ""}, BadTexture_t{"Truncated", Bytes(BrokenTexture())},
                                           BadTexture_t{"NotATexture", "RIFF....WAVEfmt "},
                                           BadTexture_t{"OnlyTheMagic", "BLP2"}),
                         [](const ::testing::TestParamInfo<BadTexture_t>& info) { return info.param.name; });

TEST_F(TexturePageTest, ADamagedArchiveTextureSaysWhyAndLeavesNothingBehind)
{
    Activate(Find({wxT("Textures"), wxT("Small.blp")}));
    ASSERT_TRUE(Canvas()->Bitmap().IsOk());
    Activate(Find({wxT("Textures"), wxT("Broken.blp")}));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Parse BLP file failed.\nTextures\\Broken.blp: " +
                                                         std::string(CBLP2PNGObject::ResultText(
                                                             CBLP2PNGObject::ErrorTruncated))}));
    EXPECT_EQ(Page()->NameLabel(), wxT("Textures\\Broken.blp"));
    EXPECT_FALSE(Canvas()->Bitmap().IsOk());
    EXPECT_TRUE(fs::is_empty("cache"));
    EXPECT_EQ(frame->Session().Archive().ArchiveName(), archive);
}

TEST_F(TexturePageTest, ALoadFailureAfterASuccessLeavesAnEmptyCanvas)
{
    CNotebookBLPPanel* page = static_cast<CNotebookBLPPanel*>(frame->Viewers().Book().ShowPanel(PT_BLP, true));
    const std::string png = work / "picture.png";
    ASSERT_TRUE(wxImage(40, 30).SaveFile(png, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(page->LoadImage(png), 0);
    ASSERT_TRUE(Canvas()->Bitmap().IsOk());

    const std::string notPng = work.Write("fake.png", "not a picture");
    EXPECT_EQ(page->LoadImage(notPng), -1);
    EXPECT_FALSE(Canvas()->Bitmap().IsOk());
    EXPECT_EQ(Canvas()->Path(), wxString(notPng));
    // The scroll geometry keeps the previous values.
    EXPECT_EQ(ScrollExtent(Canvas()), wxSize(40, 30));

    EXPECT_EQ(page->LoadImage(work / "missing.png"), -1);
    EXPECT_FALSE(Canvas()->Bitmap().IsOk());
}

TEST_F(TexturePageTest, ALargePictureScrollsPixelByPixelAndANewOneStartsAtTheTopLeft)
{
    CNotebookBLPPanel* page = static_cast<CNotebookBLPPanel*>(frame->Viewers().Book().ShowPanel(PT_BLP, true));
    frame->SetSize(800, 600);
    frame->Show();
    const std::string large = work / "large.png";
    ASSERT_TRUE(wxImage(2048, 2048).SaveFile(large, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(page->LoadImage(large), 0);
    // Let the window system size the shown window.
    wxYield();
    const wxSize client = Canvas()->GetClientSize();
    EXPECT_LT(client.GetWidth(), 2048);
    EXPECT_LT(client.GetHeight(), 2048);
    EXPECT_EQ(Canvas()->GetVirtualSize(), wxSize(2048, 2048));
    EXPECT_TRUE(Scrolls(Canvas(), wxHORIZONTAL));
    EXPECT_TRUE(Scrolls(Canvas(), wxVERTICAL));

    Canvas()->Scroll(123, 45);
    wxYield();
    EXPECT_EQ(Canvas()->GetViewStart(), wxPoint(123, 45));
    EXPECT_EQ(Canvas()->CalcUnscrolledPosition(wxPoint(0, 0)), wxPoint(123, 45));

    ASSERT_EQ(page->LoadImage(large), 0);
    EXPECT_EQ(Canvas()->GetViewStart(), wxPoint(0, 0));

    // A picture smaller than the canvas needs no scroll bars.
    const std::string small = work / "small.png";
    ASSERT_TRUE(wxImage(40, 30).SaveFile(small, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(page->LoadImage(small), 0);
    wxYield();
    EXPECT_FALSE(Scrolls(Canvas(), wxHORIZONTAL));
    EXPECT_FALSE(Scrolls(Canvas(), wxVERTICAL));
    EXPECT_EQ(Canvas()->GetViewStart(), wxPoint(0, 0));
    frame->Hide();
}

// Real textures of several encodings, taken into an archive and shown.
struct RealTexture_t {
    const char* file;
    int width;
    int height;
};

void PrintTo(const RealTexture_t& c, std::ostream* out)
{
    *out << c.file;
}

class RealTextureTest : public FrameTest, public ::testing::WithParamInterface<RealTexture_t> {};

TEST_P(RealTextureTest, IsShownAtItsNaturalSize)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string source = std::string(VELLUM_REALDATA_DIR) + "/blp/" + GetParam().file;
    const std::string bytes = ReadFileBytes(source);
    ASSERT_FALSE(bytes.empty()) << source;
    CMpqBuilder builder;
    builder.Add(std::string("Real\\") + GetParam().file, bytes);
    const std::string archive = work / "real.MPQ";
    ASSERT_TRUE(builder.Write(archive));
    ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));

    Activate(Find({wxT("Real"), wxString(GetParam().file)}));
    auto* page = static_cast<CNotebookBLPPanel*>(frame->Viewers().Book().GetPanel(PT_BLP));
    ASSERT_NE(page, nullptr);
    const wxBitmap& bitmap = page->Canvas()->Bitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), GetParam().width);
    EXPECT_EQ(bitmap.GetHeight(), GetParam().height);
    EXPECT_EQ(ScrollExtent(page->Canvas()), wxSize(GetParam().width, GetParam().height));
    EXPECT_TRUE(fs::is_empty("cache"));
}

INSTANTIATE_TEST_SUITE_P(Samples, RealTextureTest,
                         ::testing::Values(RealTexture_t{"RabbitSkin.blp", 128, 128},
                                           RealTexture_t{"wowser_raw.blp", 256, 256},
                                           RealTexture_t{"wc3map_Blue_Glow2.blp", 32, 32},
                                           RealTexture_t{"warcraftrs_test_rect_with_alpha.blp", 2, 3}),
                         [](const ::testing::TestParamInfo<RealTexture_t>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.file))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
