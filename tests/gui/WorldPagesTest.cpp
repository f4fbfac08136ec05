// The world pages: buildings, terrain tiles and map indexes double-clicked
// in the archive tree come up in their pages; a building's groups switch on
// and off in the view, a map index's tile opens on a click.
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookADTPanel.h"
#include "NotebookWDTPanel.h"
#include "NotebookWMOPanel.h"
#include "RealData.h"
#include "WorldCanvas.h"
#include "WorldViewFixtures.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/generic/statbmpg.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
namespace F = WorldViewFixtures;

class WorldPagesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        CMpqBuilder builder;
        for (const auto& [name, bytes] : F::Make())
            builder.Add(name, bytes);
        ASSERT_TRUE(builder.Write(work / "world.MPQ"));
        ASSERT_EQ(0, frame->LoadArchive(work / "world.MPQ", wxT("*")));
    }

    template <class Page>
    Page* PageOf(PanelType type)
    {
        return dynamic_cast<Page*>(frame->Viewers().Book().GetPanel(type));
    }

    // Puts the window on screen until the canvas is; false when there is no
    // OpenGL view to draw with.
    bool OnScreen(CWorldCanvas* canvas)
    {
        if (canvas == nullptr)
            return false;
        frame->SetSize(900, 700);
        frame->Show();
        for (int i = 0; i < 200 && !canvas->IsShownOnScreen(); ++i) {
            wxMilliSleep(10);
            wxYield();
        }
        wxYield();
        return canvas->Snapshot().IsOk();
    }

    void Check(CNotebookWMOPanel* page, unsigned row, bool on)
    {
        page->GroupList()->Check(row, on);
        wxCommandEvent event(wxEVT_CHECKLISTBOX, CNotebookWMOPanel::ID_GROUPS);
        event.SetInt(static_cast<int>(row));
        event.SetEventObject(page->GroupList());
        page->ProcessWindowEvent(event);
    }
};

TEST_F(WorldPagesTest, ABuildingComesUpWithItsGroupsAndDoodadSets)
{
    Activate(Find({wxT("World"), wxT("wmo"), wxT("Fixture"), wxT("Hut.wmo")}));
    auto* page = PageOf<CNotebookWMOPanel>(CNotebookPanel::KindPage("building"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->Book()->GetPageText(static_cast<size_t>(frame->Book()->GetSelection())), wxT("WMO"));
    EXPECT_EQ(page->NameText(), wxString(F::Building));
    ASSERT_EQ(page->GroupList()->GetCount(), 2u);
    EXPECT_EQ(page->GroupList()->GetString(0), wxT("Hall"));
    EXPECT_TRUE(page->GroupList()->IsChecked(0));
    EXPECT_TRUE(page->GroupList()->IsChecked(1));
    EXPECT_EQ(page->DoodadSetChoice()->GetCount(), 2u);
    EXPECT_EQ(page->DoodadSetChoice()->GetSelection(), 0);
    EXPECT_TRUE(page->StatusText().Contains(wxT("1 of 2 doodads drawn"))) << page->StatusText();
    EXPECT_TRUE(page->StatusText().Contains(wxString(F::MissingDoodad))) << page->StatusText();
    EXPECT_TRUE(prompt.messages.empty());

    // Another doodad set is placed on choosing it.
    page->DoodadSetChoice()->SetSelection(1);
    wxCommandEvent choose(wxEVT_CHOICE, CNotebookWMOPanel::ID_DOODAD_SET);
    choose.SetInt(1);
    page->ProcessWindowEvent(choose);
    EXPECT_TRUE(page->StatusText().Contains(wxT("3 of 3 doodads drawn"))) << page->StatusText();
}

TEST_F(WorldPagesTest, SwitchingGroupsOffChangesWhatIsDrawn)
{
    Activate(Find({wxT("World"), wxT("wmo"), wxT("Fixture"), wxT("Hut.wmo")}));
    auto* page = PageOf<CNotebookWMOPanel>(CNotebookPanel::KindPage("building"));
    ASSERT_NE(page, nullptr);
    if (!OnScreen(page->Canvas()))
        GTEST_SKIP() << "no OpenGL view";
    ASSERT_TRUE(page->Canvas()->HasList());
    page->Canvas()->Snapshot();
    const unsigned long long all = page->Canvas()->LastFrame().triangles;
    const unsigned long long groups = F::GroupTriangles[0] + F::GroupTriangles[1];
    // Both groups and the cube of the first doodad set.
    EXPECT_GT(all, groups);
    Check(page, 1, false);
    const wxImage without = page->Canvas()->Snapshot();
    EXPECT_EQ(page->Canvas()->LastFrame().triangles, all - F::GroupTriangles[1]);
    Check(page, 0, false);
    page->Canvas()->Snapshot();
    EXPECT_EQ(page->Canvas()->LastFrame().triangles, all - groups);
    Check(page, 1, true);
    Check(page, 0, true);
    const wxImage with = page->Canvas()->Snapshot();
    EXPECT_EQ(page->Canvas()->LastFrame().triangles, all);
    // The pixels differ too, not only the counts.
    ASSERT_EQ(with.GetWidth(), without.GetWidth());
    EXPECT_NE(0, memcmp(with.GetData(), without.GetData(), size_t(with.GetWidth()) * with.GetHeight() * 3));
}

TEST_F(WorldPagesTest, AGroupFileShowsItsBuildingWithOnlyThatGroupOn)
{
    Activate(Find({wxT("World"), wxT("wmo"), wxT("Fixture"), wxT("Hut_000.wmo")}));
    auto* page = PageOf<CNotebookWMOPanel>(CNotebookPanel::KindPage("building"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GroupList()->GetCount(), 2u);
    EXPECT_TRUE(page->GroupList()->IsChecked(0));
    EXPECT_FALSE(page->GroupList()->IsChecked(1));
    if (page->Canvas() != nullptr) {
        EXPECT_EQ(page->Canvas()->Options().hiddenGroups, (std::vector<bool>{false, true}));
    }
}

TEST_F(WorldPagesTest, ATileComesUpWithItsTerrainAndPlacedModels)
{
    Activate(Find({wxT("World"), wxT("Maps"), wxT("Fixture"), wxT("Fixture_32_31.adt")}));
    auto* page = PageOf<CNotebookADTPanel>(CNotebookPanel::KindPage("tile"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->Book()->GetPageText(static_cast<size_t>(frame->Book()->GetSelection())), wxT("ADT"));
    EXPECT_TRUE(page->StatusText().StartsWith(wxT("256 chunks, 3 of 3 models"))) << page->StatusText();
    if (!OnScreen(page->Canvas()))
        GTEST_SKIP() << "no OpenGL view";
    page->Canvas()->Snapshot();
    EXPECT_EQ(page->Canvas()->LastFrame().instances, 3u);
    // From above the tile fills the middle of the view, whichever way it was turned.
    page->TopDownBox()->SetValue(true);
    wxCommandEvent toggle(wxEVT_CHECKBOX, CNotebookADTPanel::ID_TOP_DOWN);
    page->ProcessWindowEvent(toggle);
    EXPECT_FLOAT_EQ(page->Canvas()->Camera().Pitch(), 90.0f);
    const wxImage above = page->Canvas()->Snapshot();
    ASSERT_TRUE(above.IsOk());
    const int x = above.GetWidth() / 2, y = above.GetHeight() / 2;
    EXPECT_NE(wxColour(above.GetRed(x, y), above.GetGreen(x, y), above.GetBlue(x, y)), wxColour(58, 62, 70));
}

TEST_F(WorldPagesTest, AClickOnAMapIndexTileOpensThatTile)
{
    Activate(Find({wxT("World"), wxT("Maps"), wxT("Fixture"), wxT("Fixture.wdt")}));
    auto* page = PageOf<CNotebookWDTPanel>(CNotebookPanel::KindPage("map index"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->StatusText().Contains(wxT("Fixture: 2 tiles"))) << page->StatusText();
    const int side = CNotebookWDTPanel::TileSide;
    // The picture: existing tiles lit, the others dark.
    const wxImage picture = page->Picture()->GetBitmap().ConvertToImage();
    ASSERT_EQ(picture.GetWidth(), 64 * side);
    EXPECT_GT(picture.GetGreen(32 * side + 2, 31 * side + 2), picture.GetGreen(31 * side + 2, 31 * side + 2));

    EXPECT_FALSE(page->ClickAt(wxPoint(5 * side + 2, 5 * side + 2)));   // no tile there
    EXPECT_EQ(PageOf<CNotebookADTPanel>(CNotebookPanel::KindPage("tile")), nullptr);
    // A real click on the picture, as the mouse sends it.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(32 * side + 3, 31 * side + 3));
    click.SetEventObject(page->Picture());
    page->Picture()->ProcessWindowEvent(click);
    auto* tile = PageOf<CNotebookADTPanel>(CNotebookPanel::KindPage("tile"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->NameText(), wxString(F::Tile));
    EXPECT_TRUE(tile->StatusText().StartsWith(wxT("256 chunks"))) << tile->StatusText();
    // The neighbour exists in the index but not in the archive: said, not fatal.
    EXPECT_TRUE(page->ClickAt(wxPoint(33 * side + 2, 31 * side + 2)));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("Tile load failed."), std::string::npos);
}

std::vector<unsigned char> Real(const std::string& name)
{
    std::ifstream in(std::string(VELLUM_REALDATA_DIR) + "/world/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using RealWorldPagesTest = FrameTest;

TEST_F(RealWorldPagesTest, TheRealTentTileAndMapComeUp)
{
    const auto tent = Real("trolltent.wmo"), group = Real("trolltent_000.wmo"), tile = Real("Azeroth_38_46.adt"),
               map = Real("Azeroth.wdt");
    if (tent.empty() || group.empty() || tile.empty() || map.empty())
        GTEST_SKIP() << "the real world samples are not present";
    // Into an archive made for the test; the samples stay where they lie.
    CMpqBuilder builder;
    builder.Add("World\\wmo\\Tent\\trolltent.wmo", tent);
    builder.Add("World\\wmo\\Tent\\trolltent_000.wmo", group);
    builder.Add("World\\Maps\\Azeroth\\Azeroth_38_46.adt", tile);
    builder.Add("World\\Maps\\Azeroth\\Azeroth.wdt", map);
    ASSERT_TRUE(builder.Write(work / "real.MPQ"));
    ASSERT_EQ(0, frame->LoadArchive(work / "real.MPQ", wxT("*")));
    EXPECT_EQ(0, frame->Viewers().Open(MPQData::TFileData{"World\\wmo\\Tent\\trolltent.wmo"}));
    auto* building = dynamic_cast<CNotebookWMOPanel*>(frame->Viewers().Book().GetPanel(CNotebookPanel::KindPage("building")));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->GroupList()->GetCount(), 1u);
    EXPECT_EQ(0, frame->Viewers().Open(MPQData::TFileData{"World\\Maps\\Azeroth\\Azeroth.wdt"}));
    auto* index = dynamic_cast<CNotebookWDTPanel*>(frame->Viewers().Book().GetPanel(CNotebookPanel::KindPage("map index")));
    ASSERT_NE(index, nullptr);
    const int side = CNotebookWDTPanel::TileSide;
    EXPECT_TRUE(index->ClickAt(wxPoint(38 * side + 1, 46 * side + 1)));
    auto* tilePage = dynamic_cast<CNotebookADTPanel*>(frame->Viewers().Book().GetPanel(CNotebookPanel::KindPage("tile")));
    ASSERT_NE(tilePage, nullptr);
    EXPECT_EQ(tilePage->NameText(), wxT("World\\Maps\\Azeroth\\Azeroth_38_46.adt"));
    EXPECT_TRUE(tilePage->StatusText().StartsWith(wxT("256 chunks"))) << tilePage->StatusText();
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
