// The demo archive's textures, sounds and model, each double-clicked in the
// main window: what a user of the demo sees on the three media pages.
#include "DSoundObject.h"
#include "DemoContent.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookBLPPanel.h"
#include "NotebookM2Panel.h"
#include "NotebookWavePanel.h"
#include "ScrolledBitmapCanvas.h"
#include "SoundFixtures.h"

#include <wx/image.h>
#include <wx/slider.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The media part of the demo archive, written once for all cases.
class MediaDemo {
public:
    static const std::string& Archive()
    {
        static MediaDemo demo;
        return demo.archive;
    }

private:
    MediaDemo()
    {
        CMpqBuilder builder;
        DemoContent::AddTextures(builder);
        DemoContent::AddSounds(builder);
        DemoContent::AddModels(builder);
        archive = dir / "demo.MPQ";
        if (!builder.Write(archive))
            archive.clear();
    }

    CTempDir dir;
    std::string archive;
};

std::vector<wxString> Labels(const std::string& entry)
{
    std::vector<wxString> labels;
    size_t from = 0;
    for (size_t cut = entry.find('\\'); cut != std::string::npos; cut = entry.find('\\', from)) {
        labels.push_back(wxString(entry.substr(from, cut - from)));
        from = cut + 1;
    }
    labels.push_back(wxString(entry.substr(from)));
    return labels;
}

struct DemoTexture_t {
    const char* entry;
    int width;   // 0: the converter refuses it
    int height;
};

void PrintTo(const DemoTexture_t& c, std::ostream* out)
{
    *out << c.entry;
}

class DemoTextureTest : public FrameTest, public ::testing::WithParamInterface<DemoTexture_t> {};

TEST_P(DemoTextureTest, IsShownAtItsSizeOrRefused)
{
    ASSERT_FALSE(MediaDemo::Archive().empty());
    ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    const wxTreeItemId item = Find(Labels(GetParam().entry));
    ASSERT_TRUE(item.IsOk());
    Activate(item);
    auto* page = static_cast<CNotebookBLPPanel*>(frame->Panels().GetPanel(PT_BLP));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->NameLabel(), wxString(GetParam().entry));
    const wxBitmap& bitmap = page->Canvas()->Bitmap();
    if (GetParam().width == 0) {
        EXPECT_FALSE(bitmap.IsOk());
    } else {
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), GetParam().width);
        EXPECT_EQ(bitmap.GetHeight(), GetParam().height);
    }
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(fs::is_empty("cache"));
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoTextureTest,
    ::testing::Values(DemoTexture_t{"Textures\\Demo\\Tiles_DXT1.blp", 128, 128},
                      DemoTexture_t{"Textures\\Demo\\Cutout_DXT1A.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\Tiles_DXT3.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\Glow_DXT5.blp", 128, 128},
                      DemoTexture_t{"Textures\\Demo\\Emblem_Palette8.blp", 128, 128},
                      DemoTexture_t{"Textures\\Demo\\Emblem_Palette4.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\Emblem_Palette1.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\Tiles_Palette.blp", 96, 48},
                      DemoTexture_t{"Textures\\Demo\\Emblem_BGRA.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\War3\\Emblem_JPEG.BLP", 128, 128},
                      DemoTexture_t{"Textures\\Demo\\War3\\Banner_Palette.blp", 64, 64},
                      DemoTexture_t{"Textures\\Demo\\Large_1024.blp", 1024, 1024},
                      DemoTexture_t{"Textures\\Demo\\Broken.blp", 0, 0}),
    [](const ::testing::TestParamInfo<DemoTexture_t>& info) {
        std::string name = info.param.entry;
        name = name.substr(name.rfind('\\') + 1);
        return name.substr(0, name.find('.'));
    });

struct DemoSound_t {
    const char* entry;
    bool mp3;
    int milliseconds;   // the position slider's end; 0 for "above zero"
};

void PrintTo(const DemoSound_t& c, std::ostream* out)
{
    *out << c.entry;
}

class DemoSoundTest : public FrameTest, public ::testing::WithParamInterface<DemoSound_t> {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FrameTest::SetUp();
    }
};

TEST_P(DemoSoundTest, PlaysWithItsLength)
{
    if (GetParam().mp3 && !SoundFixtures::CanWriteMp3())
        GTEST_SKIP() << "the demo has no MP3 sounds without an MP3 encoder";
    ASSERT_FALSE(MediaDemo::Archive().empty());
    ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    const wxTreeItemId item = Find(Labels(GetParam().entry));
    ASSERT_TRUE(item.IsOk());
    Activate(item);
    auto* page = static_cast<CNotebookWavePanel*>(frame->Panels().GetPanel(PT_WAVE));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Sound(), nullptr);
    EXPECT_TRUE(page->Sound()->IsReady());
    EXPECT_TRUE(page->TimerRunning());
    if (GetParam().milliseconds != 0)
        EXPECT_EQ(page->PositionSlider()->GetMax(), GetParam().milliseconds);
    else
        EXPECT_GT(page->PositionSlider()->GetMax(), 1);
    EXPECT_TRUE(fs::is_empty("cache"));
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSoundTest,
                         ::testing::Values(DemoSound_t{"Sound\\Demo\\Tone.wav", false, 1200},
                                           DemoSound_t{"Sound\\Demo\\Chime.mp3", true, 0},
                                           DemoSound_t{"Sound\\Demo\\Bell.MP3", true, 0}),
                         [](const ::testing::TestParamInfo<DemoSound_t>& info) {
                             std::string name = info.param.entry;
                             name = name.substr(name.rfind('\\') + 1);
                             return name.substr(0, name.find('.'));
                         });

class DemoModelTest : public FrameTest {};

TEST_F(DemoModelTest, TheCubeExportsWithBothTextures)
{
    ASSERT_FALSE(MediaDemo::Archive().empty());
    ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    Activate(Find({wxT("Creature"), wxT("DemoCube"), wxT("DemoCube.m2")}));
    auto* page = static_cast<CNotebookM2Panel*>(frame->Panels().GetPanel(PT_M2));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(prompt.messages.empty());

    const std::string out = work / "DemoCube.m2.x";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_TO_X_FILE);
    page->ProcessWindowEvent(click);
    EXPECT_EQ(prompt.dialogs.back().defaultFile, "DemoCube.m2.x");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(ReadFileBytes(out).rfind("xof 0303txt 0032\n", 0), 0u);
    EXPECT_TRUE(wxImage(work / "DemoCubeSide.blp.PNG", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_TRUE(wxImage(work / "DemoCubeTop.blp.PNG", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_TRUE(fs::is_empty("cache"));
}

} // namespace
