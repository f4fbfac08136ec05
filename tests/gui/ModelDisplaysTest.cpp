// The "Model" page dresses a creature as the client's tables show it: one
// entry per set of skins (its display ids listed), the first chosen, and the
// view and the exports wear the chosen one. Its animations play by name.
#include "CreatureFixtures.h"
#include "ClientViews.h"
#include "FrameFixture.h"
#include "M2Fixtures.h"
#include "ModelCanvas.h"
#include "MpqBuilder.h"
#include "NotebookM2Panel.h"
#include "WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/choice.h>
#include <wx/slider.h>

#include <filesystem>
#include <future>
#include <string>

namespace {

namespace fs = std::filesystem;

class ModelDisplaysTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        fs::create_directory("data");
        fs::create_directory("export");
        // The top's texture is left to the game (type 11); the archive holds one of its skins.
        M2Fixtures::Model_t model = M2Fixtures::Cube("Fox", "Creature\\Fox\\Side.blp", "");
        model.textures[1].type = 11;
        CMpqBuilder builder;
        builder.Add("Creature\\Fox\\Fox.m2", M2Fixtures::ModelBytes(model));
        builder.Add("Creature\\Fox\\Fox00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
        builder.Add("Creature\\Fox\\Side.blp", M2Fixtures::Texture(8, false));
        builder.Add("Creature\\Fox\\FoxRed.blp", M2Fixtures::Texture(8, false));
        const std::string modelData = CreatureFixtures::ModelData({{3, "Creature\\Fox\\Fox.mdx"}});
        const std::string displayInfo = CreatureFixtures::DisplayInfo(
            {{20, 3, {"FoxGrey", "", ""}}, {21, 3, {"FoxRed", "", ""}}, {22, 3, {"FoxGrey", "", ""}}});
        builder.Add("DBFilesClient\\CreatureModelData.dbc", std::vector<unsigned char>(modelData.begin(), modelData.end()));
        builder.Add("DBFilesClient\\CreatureDisplayInfo.dbc",
                    std::vector<unsigned char>(displayInfo.begin(), displayInfo.end()));
        // A cube on one bone that turns in its Walk (1 s).
        M2Fixtures::Model_t turning = M2Fixtures::Cube("Turning", "Creature\\Fox\\Side.blp", "Creature\\Fox\\Side.blp");
        turning.sequences = {{0, 0, 1000, 0x20}, {4, 0, 1000, 0x20}};
        M2Fixtures::Bone_t bone;
        bone.rotation.times = {{0}, {0, 1000}};
        bone.rotation.values = {{0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0.6f, 0.8f}};
        turning.bones = {bone};
        builder.Add("Creature\\Turning\\Turning.m2", M2Fixtures::ModelBytes(turning));
        builder.Add("Creature\\Turning\\Turning00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
        ASSERT_TRUE(builder.Write(work / "data/models.MPQ"));
        ASSERT_EQ(0, frame->LoadArchive(work / "data/models.MPQ", wxT("*")));
    }
    void TearDown() override
    {
        // The .dbd folder setting outlives a frame: leave none behind.
        wxConfigBase::Get()->DeleteAll();
        FrameTest::TearDown();
    }

    CNotebookM2Panel* Page() { return static_cast<CNotebookM2Panel*>(frame->Viewers().Book().GetPanel(PT_M2)); }

    void Choose(int index)
    {
        Page()->DisplayChoice()->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, CNotebookM2Panel::ID_DISPLAY);
        event.SetInt(index);
        Page()->ProcessWindowEvent(event);
    }

    // "Export As..." into a .glb; its bytes.
    std::string ExportGlb(const std::string& name)
    {
        prompt.files.push_back(work / ("export/" + name));
        prompt.filters.push_back(0);
        wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_EXPORT_AS);
        Page()->ProcessWindowEvent(click);
        return ReadFileBytes(work / ("export/" + name + ".glb"));
    }
};

TEST_F(ModelDisplaysTest, ListsEachSetOfSkinsOnceAndDressesTheViewAndTheExportsAsTheChosenOne)
{
    Activate(Find({wxT("Creature"), wxT("Fox"), wxT("Fox.m2")}));
    ASSERT_NE(Page(), nullptr);
    wxChoice* displays = Page()->DisplayChoice();
    ASSERT_EQ(displays->GetCount(), 3u);
    EXPECT_EQ(displays->GetString(0), wxT("20, 22: FoxGrey"));
    EXPECT_EQ(displays->GetString(1), wxT("21: FoxRed"));
    EXPECT_EQ(displays->GetString(2), wxT("As stored"));
    EXPECT_EQ(displays->GetSelection(), 0);
    EXPECT_EQ(Page()->ChosenSkins(), (std::vector<std::string>{"Creature\\Fox\\FoxGrey.blp", "", ""}));

    Choose(1);
    EXPECT_EQ(Page()->ChosenSkins(), (std::vector<std::string>{"Creature\\Fox\\FoxRed.blp", "", ""}));
    const std::string red = ExportGlb("red");
    EXPECT_NE(red.find("FoxRed.png"), std::string::npos);
    EXPECT_TRUE(prompt.messages.empty());

    Choose(2);
    EXPECT_TRUE(Page()->ChosenSkins().empty());
    const std::string plain = ExportGlb("plain");
    ASSERT_EQ(plain.rfind("glTF", 0), 0u);
    EXPECT_EQ(plain.find("FoxRed"), std::string::npos);
}

// The client folder around a single archive is read on a thread: while it
// takes long, the model shows as stored at once and is dressed when it is read.
TEST_F(ModelDisplaysTest, AModelShowsAsStoredWhileTheClientIsReadAndIsDressedAfter)
{
    // Let go whatever happens, or the window's end would wait for the read.
    struct Gate_t {
        std::promise<void> open;
        bool opened = false;
        void Open()
        {
            if (!opened)
                open.set_value(), opened = true;
        }
        ~Gate_t() { Open(); }
    } read;
    std::shared_future<void> gate = read.open.get_future().share();
    frame->Viewers().ClientViews().SetOpener([gate](const std::string& folder) {
        gate.wait();
        return CClientViews::OpenMerged(folder);
    });
    Activate(Find({wxT("Creature"), wxT("Fox"), wxT("Fox.m2")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->StatusText(), wxT("Reading the client's tables..."));
    EXPECT_EQ(Page()->DisplayChoice()->GetCount(), 1u);
    EXPECT_TRUE(Page()->ChosenSkins().empty());
    EXPECT_TRUE(Page()->ToXEnabled());

    read.Open();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int i = 0; i < 250 && Page()->DisplayChoice()->GetCount() == 1u; ++i)
        loop.DispatchTimeout(20);
    ASSERT_EQ(Page()->DisplayChoice()->GetCount(), 3u);
    EXPECT_EQ(Page()->DisplayChoice()->GetString(0), wxT("20, 22: FoxGrey"));
    EXPECT_EQ(Page()->ChosenSkins(), (std::vector<std::string>{"Creature\\Fox\\FoxGrey.blp", "", ""}));
    EXPECT_NE(Page()->StatusText(), wxT("Reading the client's tables..."));
}

TEST_F(ModelDisplaysTest, TheSequencesPlayByNameAndTheRestPoseIsOneClickAway)
{
    Activate(Find({wxT("Creature"), wxT("Turning"), wxT("Turning.m2")}));
    ASSERT_NE(Page(), nullptr);
    CNotebookM2Panel* page = Page();
    wxChoice* animations = page->AnimationChoice();
    ASSERT_EQ(animations->GetCount(), 3u);
    EXPECT_EQ(animations->GetString(0), wxT("Rest pose"));
    EXPECT_EQ(animations->GetString(1), wxT("Stand"));
    EXPECT_EQ(animations->GetString(2), wxT("Walk"));
    EXPECT_EQ(page->Sequence(), -1);

    const auto send = [&](wxEventType type, int id) {
        wxCommandEvent event(type, id);
        page->ProcessWindowEvent(event);
    };
    animations->SetSelection(2);
    send(wxEVT_CHOICE, CNotebookM2Panel::ID_ANIMATION);
    EXPECT_EQ(page->Sequence(), 1);
    send(wxEVT_BUTTON, CNotebookM2Panel::ID_PLAY);
    EXPECT_TRUE(page->Playing());
    EXPECT_EQ(page->PlayButton()->GetLabel(), wxT("Pause"));
    page->Advance(0.25);
    EXPECT_NEAR(page->Seconds(), 0.25, 1e-9);
    EXPECT_EQ(page->TimeSlider()->GetValue(), CNotebookM2Panel::TimeSteps / 4);
    if (page->Canvas() != nullptr) {
        EXPECT_EQ(page->Canvas()->Bones().size(), 16u);
    }

    // Twice as fast, and round again past the end.
    page->SpeedChoice()->SetSelection(3);
    send(wxEVT_CHOICE, CNotebookM2Panel::ID_SPEED);
    page->Advance(0.5);
    EXPECT_NEAR(page->Seconds(), 0.25, 1e-9);
    // Without looping it stops at the end.
    page->LoopBox()->SetValue(false);
    page->Advance(1.0);
    EXPECT_NEAR(page->Seconds(), 1.0, 1e-9);
    EXPECT_FALSE(page->Playing());
    EXPECT_EQ(page->PlayButton()->GetLabel(), wxT("Play"));

    send(wxEVT_BUTTON, CNotebookM2Panel::ID_REST_POSE);
    EXPECT_EQ(page->Sequence(), -1);
    EXPECT_EQ(animations->GetSelection(), 0);
    if (page->Canvas() != nullptr) {
        EXPECT_TRUE(page->Canvas()->Bones().empty());
    }
}

// The Setting menu's .dbd folder lays out the tables for the Model page as for
// the DBC page: a table only the folder describes gives its displays, and the
// folder's layout wins where it does not fit, the page saying why.
TEST_F(ModelDisplaysTest, AUsersDbdFolderWinsOverTheCarriedLayouts)
{
    fs::create_directory("hares");
    fs::create_directory("defs");
    work.Write("defs/CreatureDisplayInfo.dbd", "COLUMNS\nint ID\nint ModelID\nstring TextureVariation\n\n"
                                               "BUILD 9.9.9.99999\n$id$ID<32>\nModelID<32>\nTextureVariation[3]\n");
    M2Fixtures::Model_t model = M2Fixtures::Cube("Hare", "Creature\\Hare\\Side.blp", "");
    model.textures[1].type = 11;
    CMpqBuilder builder;
    builder.Add("Creature\\Hare\\Hare.m2", M2Fixtures::ModelBytes(model));
    builder.Add("Creature\\Hare\\Hare00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    builder.Add("Creature\\Hare\\Side.blp", M2Fixtures::Texture(8, false));
    const std::string modelData = CreatureFixtures::ModelData({{5, "Creature\\Hare\\Hare.mdx"}});
    // In a shape no client wrote: no layout carried fits it.
    const std::string displayInfo =
        CreatureFixtures::ShortDisplayInfo({{30, 5, {"HareWhite", "", ""}}, {31, 5, {"HareBrown", "", ""}}});
    builder.Add("DBFilesClient\\CreatureModelData.dbc", std::vector<unsigned char>(modelData.begin(), modelData.end()));
    builder.Add("DBFilesClient\\CreatureDisplayInfo.dbc",
                std::vector<unsigned char>(displayInfo.begin(), displayInfo.end()));
    ASSERT_TRUE(builder.Write(work / "hares/hares.MPQ"));
    ASSERT_EQ(0, frame->LoadArchive(work / "hares/hares.MPQ", wxT("*")));
    const auto openHare = [&] { Activate(Find({wxT("Creature"), wxT("Hare"), wxT("Hare.m2")})); };

    openHare();
    ASSERT_NE(Page(), nullptr);
    wxChoice* displays = Page()->DisplayChoice();
    ASSERT_EQ(displays->GetCount(), 1u);
    EXPECT_EQ(displays->GetString(0), wxT("As stored"));
    EXPECT_TRUE(Page()->ChosenSkins().empty());
    EXPECT_EQ(WxText::FromWx(Page()->StatusText()),
              "DBFilesClient\\CreatureDisplayInfo.dbc has 5 fields in 20 bytes a record, which fits no layout known "
              "(builds 1.0.0.3980-1.12.3.6141: 12 fields in 48 bytes; builds 2.4.0.8089-2.4.3.8606: 14 fields in 56 "
              "bytes; builds 3.0.1.8820-3.3.5.12340: 16 fields in 64 bytes); a .dbd folder can describe it");
    EXPECT_TRUE(Page()->ExportAsEnabled());

    prompt.files.push_back(work / "defs");
    Command(CMainFrame::ID_MENU_DBD_FOLDER);
    openHare();
    ASSERT_EQ(displays->GetCount(), 3u);
    EXPECT_EQ(displays->GetString(0), wxT("30: HareWhite"));
    EXPECT_EQ(displays->GetString(1), wxT("31: HareBrown"));
    EXPECT_EQ(Page()->ChosenSkins(), (std::vector<std::string>{"Creature\\Hare\\HareWhite.blp", "", ""}));
    EXPECT_EQ(Page()->StatusText(), wxString());

    // The folder's layout wins over the carried one that fits the Fox's table.
    ASSERT_EQ(0, frame->LoadArchive(work / "data/models.MPQ", wxT("*")));
    Activate(Find({wxT("Creature"), wxT("Fox"), wxT("Fox.m2")}));
    ASSERT_EQ(displays->GetCount(), 1u);
    EXPECT_TRUE(Page()->ChosenSkins().empty());
    EXPECT_EQ(WxText::FromWx(Page()->StatusText()), "DBFilesClient\\CreatureDisplayInfo.dbc: CreatureDisplayInfo.dbd: "
                                                    "no layout fits the file's 16 fields in 64 bytes");
    EXPECT_TRUE(Page()->ExportAsEnabled());
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
