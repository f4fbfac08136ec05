// The demo archive's textures, sounds and model, each double-clicked in the
// main window: what a user of the demo sees on the three media pages.
#include "BLP2PNGObject.h"
#include "DSoundObject.h"
#include "DemoContent.h"
#include "FrameFixture.h"
#include "ModelCanvas.h"
#include "MpqBuilder.h"
#include "NotebookBLPPanel.h"
#include "NotebookM2Panel.h"
#include "NotebookWavePanel.h"
#include "ScrolledBitmapCanvas.h"
#include "SoundFixtures.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/slider.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The media part of the demo archive, written once for all cases.
class MediaDemo {
public:
    // The local static is built on the first call and lives until the process ends. The path is
    // empty if writing failed, so callers assert that it is not before loading it.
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

    // Held as a member so that the folder lasts as long as the path handed out by Archive().
    CTempDir dir;
    std::string archive;
};

// Splits an entry name at its backslashes into the tree labels that Find expects.
// "Textures\Demo\Broken.blp" is cut at 8 and 13 and gives "Textures", "Demo" and "Broken.blp"; a
// name without a backslash gives one label.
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

// The test framework finds this by argument type, so it must stay in the namespace of
// DemoTexture_t. Without it a failure would print the struct as raw bytes.
void PrintTo(const DemoTexture_t& c, std::ostream* out)
{
    *out << c.entry;
}

// The window fixture itself takes no parameters, so the parameter interface is mixed in here.
class DemoTextureTest : public FrameTest, public ::testing::WithParamInterface<DemoTexture_t> {};

TEST_P(DemoTextureTest, IsShownAtItsSizeOrRefused)
{
    ASSERT_FALSE(MediaDemo::Archive().empty());
    ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    const wxTreeItemId item = Find(Labels(GetParam().entry));
    ASSERT_TRUE(item.IsOk());
    Activate(item);
    auto* page = static_cast<CNotebookBLPPanel*>(frame->Viewers().Book().GetPanel(PT_BLP));
    ASSERT_NE(page, nullptr);
    // Checked before the two outcomes part: a refused texture still opens the page under its own
    // name.
    EXPECT_EQ(page->NameLabel(), wxString(GetParam().entry));
    const wxBitmap& bitmap = page->Canvas()->Bitmap();
    if (GetParam().width == 0) {
        // Refused, with the first line of the message and the reason below it.
        EXPECT_FALSE(bitmap.IsOk());
        ASSERT_EQ(prompt.messages.size(), 1u);
        // Tests the beginning of the message, up to the colon after the entry name. The reason
        // behind it is left open and is printed if the check fails.
        EXPECT_EQ(prompt.messages[0].rfind("Parse BLP file failed.\n" + std::string(GetParam().entry) + ": ", 0), 0u)
            << prompt.messages[0];
    } else {
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), GetParam().width);
        EXPECT_EQ(bitmap.GetHeight(), GetParam().height);
        EXPECT_TRUE(prompt.messages.empty());
    }
    // Applies to refused textures too: a failed conversion must not leave the extracted file
    // behind.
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
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, so folder and extension are cut off: "Textures\Demo\War3\Emblem_JPEG.BLP" becomes
        // "Emblem_JPEG". A new entry therefore needs a base name not yet used in this list.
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
    // The driver variable is set before the frame exists, because SDL reads it when audio is
    // initialised. The dummy driver accepts sound without any audio hardware. The setting stays in
    // the environment for later tests of the process.
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FrameTest::SetUp();
    }
};

TEST_P(DemoSoundTest, PlaysWithItsLength)
{
    // Has to come before the lookup: without an encoder the archive lacks the MP3 entries, and the
    // item check would fail instead of the test being skipped.
    if (GetParam().mp3 && !SoundFixtures::CanWriteMp3())
        GTEST_SKIP() << "the demo has no MP3 sounds without an MP3 encoder";
    ASSERT_FALSE(MediaDemo::Archive().empty());
    ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    const wxTreeItemId item = Find(Labels(GetParam().entry));
    ASSERT_TRUE(item.IsOk());
    Activate(item);
    auto* page = static_cast<CNotebookWavePanel*>(frame->Viewers().Book().GetPanel(PT_WAVE));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Sound(), nullptr);
    EXPECT_TRUE(page->Sound()->IsReady());
    // The timer shows that activating the entry started playback, not just loading.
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
                             // The same naming rule as for the textures: "Sound\Demo\Bell.MP3"
                             // becomes "Bell".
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
    auto* page = static_cast<CNotebookM2Panel*>(frame->Viewers().Book().GetPanel(PT_M2));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(prompt.messages.empty());

    // The textures are written beside the chosen file, so this path also decides where the two PNG
    // files are looked for below.
    const std::string out = work / "DemoCube.m2.x";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_TO_X_FILE);
    page->ProcessWindowEvent(click);
    EXPECT_EQ(prompt.dialogs.back().defaultFile, "DemoCube.m2.x");
    EXPECT_TRUE(prompt.messages.empty());
    // The start of a text-form DirectX X file: format version 3.03 with 32-bit floats.
    EXPECT_EQ(ReadFileBytes(out).rfind("xof 0303txt 0032\n", 0), 0u);
    // Loading the file proves more than its existence. It relies on the PNG handler that the test
    // program registers at start-up.
    EXPECT_TRUE(wxImage(work / "DemoCubeSide.blp.PNG", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_TRUE(wxImage(work / "DemoCubeTop.blp.PNG", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_TRUE(fs::is_empty("cache"));
}

// The view above the page's lists, read back from the window on screen.
class DemoModelViewTest : public DemoModelTest {
protected:
    // Works out the expected colour independently of the view: the side texture is extracted
    // through a separate archive object, converted to PNG and sampled at its middle. The frame
    // loads the archive last, once the reference is known.
    void SetUp() override
    {
        DemoModelTest::SetUp();
        ASSERT_FALSE(MediaDemo::Archive().empty());
        // The middle of the side texture is one plain colour.
        CVellumObject archive;
        ASSERT_EQ(0, archive.Open(MediaDemo::Archive()));
        ASSERT_EQ(0, archive.ExtractFile("Creature\\DemoCube\\DemoCubeSide.blp", work / "side.blp"));
        ASSERT_EQ(0, CBLP2PNGObject().Convert(work / "side.blp", work / "side.png"));
        const wxImage side(work / "side.png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(side.IsOk());
        badge = {side.GetRed(32, 32), side.GetGreen(32, 32), side.GetBlue(32, 32)};
        ASSERT_EQ(0, frame->LoadArchive(MediaDemo::Archive(), wxT("*")));
    }
    void TearDown() override
    {
        // The settings object is shared by the whole process, so a background stored by one test
        // would otherwise colour the next test's view.
        wxConfigBase::Get()->DeleteEntry(CNotebookM2Panel::BackgroundKey);
        DemoModelTest::TearDown();
    }

    // Opens the model and waits until its view is really on screen, since the snapshots are read
    // back from there. Returns null if the page or its canvas is missing, which the tests report
    // as a missing OpenGL view.
    CNotebookM2Panel* OpenCube()
    {
        Activate(Find({wxT("Creature"), wxT("DemoCube"), wxT("DemoCube.m2")}));
        auto* page = static_cast<CNotebookM2Panel*>(frame->Viewers().Book().GetPanel(PT_M2));
        if (page == nullptr || page->Canvas() == nullptr)
            return nullptr;
        frame->SetSize(1100, 700);
        frame->Show();
        // Waits at most 200 times 10 ms, about two seconds, and processes events in between so
        // that the window can appear. Running out of time is not reported here; it shows up in the
        // callers' checks.
        for (int i = 0; i < 200 && !page->Canvas()->IsShownOnScreen(); ++i) {
            wxMilliSleep(10);
            wxYield();
        }
        // The frame's own checks after a resize lay it out once more, and the
        // view's drawable follows its window's size a moment later.
        for (int i = 0; i < 20; ++i) {
            wxMilliSleep(10);
            wxYield();
        }
        return page;
    }

    void Toggle(CNotebookM2Panel* page, wxCheckBox* box, bool on)
    {
        // SetValue raises no event, so the page would not notice the change without the one sent
        // below.
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(on);
        event.SetEventObject(box);
        page->ProcessWindowEvent(event);
    }

    static std::array<int, 3> At(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }
    static wxPoint Middle(const wxImage& image) { return wxPoint(image.GetWidth() / 2, image.GetHeight() / 2); }

    // The unlit colour in the middle of the side texture, which Lit compares with the pixels
    // drawn.
    std::array<int, 3> badge{};
};

// Whether the pixel is the colour in some light (one factor for all
// channels, within a few levels).
bool Lit(const std::array<int, 3>& pixel, const std::array<int, 3>& colour)
{
    double dot = 0, square = 0;
    for (int c = 0; c < 3; ++c) {
        dot += double(pixel[c]) * colour[c];
        square += double(colour[c]) * colour[c];
    }
    // The best single brightness factor in the least-squares sense. For colour (200, 100, 50) and
    // pixel (100, 50, 25) it is 26250 / 52500 = 0.5 and every channel fits. A grey pixel (100,
    // 100, 100) gives about 0.67, which predicts 133 for red and fails the tolerance of 6. A black
    // reference colour yields 0 and so false.
    const double light = square > 0 ? dot / square : 0;
    for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - light * colour[c]) > 6)
            return false;
    // The lower bound matters for dark pixels: black fits any colour with factor 0 and would pass
    // the channel check. The upper bound leaves a little room for rounding above full light.
    return light > 0.33 && light < 1.02;
}

TEST_F(DemoModelViewTest, TheViewShowsTheCubeInItsTextureOnTheRememberedBackground)
{
    // Stored before the page is opened, so that the picker and the view have to take it from the
    // settings. In decimal the colour is 16, 32, 48.
    wxConfigBase::Get()->Write(CNotebookM2Panel::BackgroundKey, wxT("#102030"));
    CNotebookM2Panel* page = OpenCube();
    ASSERT_NE(page, nullptr) << "no OpenGL view";
    ASSERT_TRUE(page->Canvas()->HasModel());
    EXPECT_EQ(wxColour(16, 32, 48), page->BackgroundPicker()->GetColour());
    const wxImage view = page->Canvas()->Snapshot();
    ASSERT_TRUE(view.IsOk()) << page->Canvas()->Problem();
    EXPECT_GT(view.GetWidth(), 100);
    EXPECT_GT(view.GetHeight(), 50);
    // The corner lies outside the cube, so it serves as the sample of the background.
    EXPECT_EQ((std::array<int, 3>{16, 32, 48}), At(view, 0, 0));
    const wxPoint middle = Middle(view);
    EXPECT_TRUE(Lit(At(view, middle.x, middle.y), badge));

    // Colours of the texture around its plain middle: many of them, none grey.
    std::set<std::array<int, 3>> colours;
    const int reach = view.GetHeight() / 5;
    for (int y = middle.y - reach; y <= middle.y + reach; y += 3)
        for (int x = middle.x - reach; x <= middle.x + reach; x += 3) {
            const auto pixel = At(view, x, y);
            if (std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]}) > 40)
                colours.insert({pixel[0] / 16, pixel[1] / 16, pixel[2] / 16});
        }
    EXPECT_GT(colours.size(), 10u);

    // A colour picked is shown and remembered.
    wxColourPickerEvent picked(page->BackgroundPicker(), CNotebookM2Panel::ID_BACKGROUND, wxColour(200, 190, 180));
    // The control is set and the event sent by hand; together they stand in for a user's choice.
    page->BackgroundPicker()->SetColour(wxColour(200, 190, 180));
    page->ProcessWindowEvent(picked);
    EXPECT_EQ((std::array<int, 3>{200, 190, 180}), At(page->Canvas()->Snapshot(), 0, 0));
    wxString remembered;
    EXPECT_TRUE(wxConfigBase::Get()->Read(CNotebookM2Panel::BackgroundKey, &remembered));
    // Compares parsed colours, so the spelling used in the settings does not matter.
    EXPECT_EQ(wxColour(200, 190, 180), wxColour(remembered));
}

TEST_F(DemoModelViewTest, TheSwitchesAndTheSubMeshListChangeWhatIsDrawn)
{
    CNotebookM2Panel* page = OpenCube();
    ASSERT_NE(page, nullptr) << "no OpenGL view";
    // The first sub-mesh is the cube's four sides at two triangles each, hence the 8 in its label.
    ASSERT_EQ(2u, page->SubMeshList()->GetCount());
    EXPECT_EQ(wxT("Key 0 (#0, 8 triangles)"), page->SubMeshList()->GetString(0));
    EXPECT_TRUE(page->SubMeshList()->IsChecked(0));
    EXPECT_TRUE(page->TexturesBox()->GetValue());
    // The reference for the rest of the test: the middle, the background colour and the probe
    // points come from this image, so the window must keep its size from here on.
    const wxImage before = page->Canvas()->Snapshot();
    ASSERT_TRUE(before.IsOk()) << page->Canvas()->Problem();
    const wxPoint middle = Middle(before);
    const auto background = At(before, 0, 0);

    // Without textures the cube is grey.
    Toggle(page, page->TexturesBox(), false);
    const auto plain = At(page->Canvas()->Snapshot(), middle.x, middle.y);
    // Rules out an empty view, since a grey background would pass the two channel checks below.
    EXPECT_NE(background, plain);
    EXPECT_EQ(plain[0], plain[1]);
    EXPECT_EQ(plain[1], plain[2]);
    // Switched back before the next step, so that a difference seen there comes from the wireframe
    // alone.
    Toggle(page, page->TexturesBox(), true);

    // Wireframe: the middles of the front face's two triangles are
    // background. The face's diagonal edge runs through the view's middle, so
    // whether that very pixel is lit depends on the view's width; left and
    // right of it (a tenth of the view's height, well inside the face) lie
    // off both diagonals.
    Toggle(page, page->WireframeBox(), true);
    const wxImage wires = page->Canvas()->Snapshot();
    const int aside = before.GetHeight() / 10;
    // Both probe points must lie on the filled cube first. Otherwise finding background in the
    // wireframe image would prove nothing.
    ASSERT_NE(background, At(before, middle.x - aside, middle.y));
    ASSERT_NE(background, At(before, middle.x + aside, middle.y));
    EXPECT_EQ(background, At(wires, middle.x - aside, middle.y));
    EXPECT_EQ(background, At(wires, middle.x + aside, middle.y));
    Toggle(page, page->WireframeBox(), false);

    // The grid lies below the cube: off, only background is left there.
    const int below = before.GetHeight() - 3;
    bool gridShown = false;
    // One lit pixel in the row is enough, as the grid is made of lines with gaps between them.
    // With the grid off, every pixel of the same row has to be background.
    for (int x = 0; x < before.GetWidth(); ++x)
        gridShown = gridShown || At(before, x, below) != background;
    EXPECT_TRUE(gridShown);
    Toggle(page, page->GridBox(), false);
    const wxImage noGrid = page->Canvas()->Snapshot();
    for (int x = 0; x < noGrid.GetWidth(); ++x)
        ASSERT_EQ(background, At(noGrid, x, below)) << x;

    // The sides hidden: from the front nothing of the cube is left.
    page->SubMeshList()->Check(0, false);
    // Check() sends no event, so the page is told by hand which row changed. The grid is still off
    // at this point, which is why the whole view can be expected to be plain background.
    wxCommandEvent unchecked(wxEVT_CHECKLISTBOX, CNotebookM2Panel::ID_SUB_MESHES);
    unchecked.SetInt(0);
    unchecked.SetEventObject(page->SubMeshList());
    page->ProcessWindowEvent(unchecked);
    const wxImage hidden = page->Canvas()->Snapshot();
    for (int y = 0; y < hidden.GetHeight(); y += 2)
        for (int x = 0; x < hidden.GetWidth(); x += 2)
            ASSERT_EQ(background, At(hidden, x, y)) << x << ", " << y;

    // Another model brings every sub-mesh back.
    Activate(Find({wxT("Creature"), wxT("DemoCube"), wxT("DemoCube.m2")}));
    // Opening the same entry again counts as a new model: the list is checked afresh and the sides
    // are drawn again.
    EXPECT_TRUE(page->SubMeshList()->IsChecked(0));
    EXPECT_TRUE(Lit(At(page->Canvas()->Snapshot(), middle.x, middle.y), badge));
}

// Turning, panning and zooming with the mouse; a double click goes back.
TEST_F(DemoModelViewTest, TheMouseTurnsPansAndZoomsTheViewAndADoubleClickResetsIt)
{
    CNotebookM2Panel* page = OpenCube();
    ASSERT_NE(page, nullptr) << "no OpenGL view";
    CModelCanvas* canvas = page->Canvas();
    // The button states are set explicitly, because a hand-made event does not read the real mouse
    // and the toolkit's drag and button queries look at these fields.
    const auto mouse = [&](wxEventType type, int x, int y, bool left, bool right) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = left;
        event.m_rightDown = right;
        event.SetEventObject(canvas);
        canvas->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 100, 100, true, false);
    mouse(wxEVT_MOTION, 140, 80, true, false);
    mouse(wxEVT_LEFT_UP, 140, 80, false, false);
    // Half a unit per pixel: 40 pixels to the right give a yaw of -20, and 20 pixels up (y falls
    // from 100 to 80) give a pitch of -10.
    EXPECT_FLOAT_EQ(-20, canvas->Camera().Yaw()) << "dragging right turns the model's front to the right";
    EXPECT_FLOAT_EQ(-10, canvas->Camera().Pitch()) << "dragging up shows more of its underside";

    const wxImage view = canvas->Snapshot();
    const wxPoint middle = Middle(view);
    mouse(wxEVT_RIGHT_DOWN, 100, 100, false, true);
    // A drag as wide as the view itself, which carries the cube away from the middle whatever size
    // the window got.
    mouse(wxEVT_MOTION, 100 + view.GetWidth(), 100, false, true);
    mouse(wxEVT_RIGHT_UP, 100 + view.GetWidth(), 100, false, false);
    EXPECT_EQ(At(view, 0, 0), At(canvas->Snapshot(), middle.x, middle.y)) << "panned out of sight";

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // 240 at 120 per notch makes two notches, and each multiplies the zoom by 1.15, giving 1.3225.
    wheel.m_wheelRotation = 240;
    wheel.m_wheelDelta = 120;
    canvas->ProcessWindowEvent(wheel);
    EXPECT_NEAR(1.15f * 1.15f, canvas->Camera().ZoomFactor(), 1e-4f);

    mouse(wxEVT_LEFT_DCLICK, 10, 10, true, false);
    EXPECT_FLOAT_EQ(0, canvas->Camera().Yaw());
    EXPECT_FLOAT_EQ(1, canvas->Camera().ZoomFactor());
    // The double click is sent without a button release, so the canvas may still hold the mouse.
    // Destroying a window in that state raises a toolkit assertion, which the test program turns
    // into a failure.
    if (canvas->HasCapture())
        canvas->ReleaseMouse();
    // The cube is back in the middle, which shows that the reset also undid the panning.
    EXPECT_TRUE(Lit(At(canvas->Snapshot(), middle.x, middle.y), badge));
}

} // namespace
