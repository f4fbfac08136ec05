// What the window remembers between runs (size, position, sash, tree style,
// the folders of its dialogs, the places opened last) and the ways places
// come in: File > 1..9, a drop on the window, the menus' shortcuts.
#include "DataFolderFixture.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "RecentPlaces.h"

#include <wx/accel.h>
#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(RecentPlaces, NewestFirstEachOnceNineAtMost)
{
    CRecentPlaces recent;
    for (int i = 1; i <= 11; ++i)
        recent.Add(CRecentPlaces::RP_ARCHIVE, "/data/" + std::to_string(i) + ".MPQ");
    recent.Add(CRecentPlaces::RP_FOLDER, "/data/5.MPQ/../Data");
    ASSERT_EQ(recent.Places().size(), 9u);
    EXPECT_EQ(recent.Places()[0].path, "/data/Data");
    EXPECT_EQ(recent.Places()[0].kind, CRecentPlaces::RP_FOLDER);
    EXPECT_EQ(recent.Places()[1].path, "/data/11.MPQ");
    EXPECT_EQ(recent.Places()[8].path, "/data/4.MPQ");
    recent.Add(CRecentPlaces::RP_ARCHIVE, "/data/9.MPQ");
    EXPECT_EQ(recent.Places()[0].path, "/data/9.MPQ");
    EXPECT_EQ(recent.Places().size(), 9u) << "moved up, not listed twice";
}

TEST(RecentPlaces, StoredLinesReadBackAndBadLinesAreSkipped)
{
    CRecentPlaces recent;
    recent.Add(CRecentPlaces::RP_ARCHIVE, "/a/common.MPQ");
    recent.Add(CRecentPlaces::RP_FOLDER, "/a/Data");
    const std::vector<std::string> lines = recent.ToLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"folder:/a/Data", "archive:/a/common.MPQ"}));
    CRecentPlaces read;
    read.FromLines({"folder:/a/Data", "nonsense", "archive:relative.MPQ", "archive:", "archive:/a/common.MPQ",
                    "archive:/a/Data"});
    EXPECT_EQ(read.ToLines(), lines);
}

class FrameMemoryTest : public FrameTest {
protected:
    void SetUp() override
    {
        wxConfigBase::Get()->DeleteAll();
        FrameTest::SetUp();
        for (const char* name : {"one.MPQ", "two.MPQ"}) {
            CMpqBuilder builder;
            builder.Add("Readme.txt", name);
            ASSERT_TRUE(builder.Write(work / name));
        }
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        // Other tests start with nothing remembered.
        wxConfigBase::Get()->DeleteAll();
    }
    // The next start: a new window over the same settings.
    void Restart()
    {
        frame->SetPrompt(nullptr);
        delete frame;
        frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
        frame->SetPrompt(&prompt);
    }
    wxMenuItem* Item(int id) { return frame->GetMenuBar()->FindItem(id); }
};

TEST_F(FrameMemoryTest, OpenedArchivesAreListedUnderFileWithCtrlDigitsAndOpenFromThereAfterARestart)
{
    ASSERT_EQ(0, frame->LoadArchive(work / "one.MPQ", wxT("*")));
    ASSERT_EQ(0, frame->LoadArchive(work / "two.MPQ", wxT("*")));
    Restart();
    ASSERT_NE(Item(CMainFrame::ID_MENU_RECENT_FIRST), nullptr);
    EXPECT_EQ(Item(CMainFrame::ID_MENU_RECENT_FIRST)->GetItemLabel(),
              wxString::Format(wxT("&1 %s\tCtrl+1"), (work / "two.MPQ").c_str()));
    EXPECT_EQ(Item(CMainFrame::ID_MENU_RECENT_FIRST + 1)->GetItemLabel(),
              wxString::Format(wxT("&2 %s\tCtrl+2"), (work / "one.MPQ").c_str()));
    EXPECT_EQ(Item(CMainFrame::ID_MENU_RECENT_FIRST + 2), nullptr);
    // Above "Exit", after a separator of their own.
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    size_t exitAt = 0;
    file->FindChildItem(CMainFrame::ID_MENU_EXIT, &exitAt);
    EXPECT_TRUE(file->FindItemByPosition(exitAt - 1)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(exitAt - 2)->GetId(), CMainFrame::ID_MENU_RECENT_FIRST + 1);

    Command(CMainFrame::ID_MENU_RECENT_FIRST + 1);
    EXPECT_EQ(frame->Session().Archive().ArchiveName(), work / "one.MPQ");
    EXPECT_EQ(prompt.messages, std::vector<std::string>());
    EXPECT_EQ(frame->Recent().Places()[0].path, work / "one.MPQ") << "the one opened moves up";
}

TEST_F(FrameMemoryTest, APlaceThatHasGoneIsSaidAndLeavesTheList)
{
    ASSERT_EQ(0, frame->LoadArchive(work / "one.MPQ", wxT("*")));
    fs::remove(work / "one.MPQ");
    Command(CMainFrame::ID_MENU_RECENT_FIRST);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Open archive failed.\n" + (work / "one.MPQ") + " is no longer there.");
    EXPECT_TRUE(frame->Recent().Places().empty());
    EXPECT_EQ(Item(CMainFrame::ID_MENU_RECENT_FIRST), nullptr);
    Restart();
    EXPECT_TRUE(frame->Recent().Places().empty());
}

TEST_F(FrameMemoryTest, SizePositionSashAndTreeStyleComeBackAtTheNextStart)
{
    frame->SetSize(1100, 700);
    frame->Move(30, 40);
    frame->Splitter()->SetSashPosition(260);
    Command(CMainFrame::ID_MENU_TREE_CATEGORY);
    frame->GetMenuBar()->Check(CMainFrame::ID_MENU_TREE_CATEGORY, true);
    frame->SaveWindowState();
    Restart();
    EXPECT_EQ(frame->GetSize(), wxSize(1100, 700));
    EXPECT_EQ(frame->GetPosition(), wxPoint(30, 40));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(CMainFrame::ID_MENU_TREE_CATEGORY));
    ASSERT_EQ(0, frame->LoadArchive(work / "one.MPQ", wxT("*")));
    EXPECT_FALSE(frame->Session().Tree().IsDirectoryStyle()) << "the tree is filled in the remembered style";
    frame->Show();
    frame->SendSizeEvent();
    EXPECT_EQ(frame->Splitter()->GetSashPosition(), 260);
}

TEST_F(FrameMemoryTest, ClosingTheWindowWritesItsState)
{
    frame->SetSize(1080, 660);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    close.SetCanVeto(true);
    frame->ProcessWindowEvent(close);   // the fixture's delete stands in for the toolkit's
    EXPECT_EQ(wxConfigBase::Get()->ReadLong(wxT("/Window/Width"), 0), 1080);
}

TEST_F(FrameMemoryTest, EachDialogOpensInTheFolderLastChosenInIt)
{
    fs::create_directory(work / "maps");
    CMpqBuilder builder;
    builder.Add("Readme.txt", "map");
    ASSERT_TRUE(builder.Write(work / "maps/map.w3x"));
    prompt.files.push_back(work / "maps/map.w3x");
    Command(CMainFrame::ID_TOOL_OPEN);
    prompt.files.push_back(work / "one.MPQ");
    Command(CMainFrame::ID_MENU_PARSE_DBC);   // another dialog, another folder
    Restart();
    Command(CMainFrame::ID_TOOL_OPEN);
    Command(CMainFrame::ID_MENU_PARSE_DBC);
    ASSERT_EQ(prompt.dialogs.size(), 4u);
    EXPECT_EQ(prompt.dialogs[0].folder, "");
    EXPECT_EQ(prompt.dialogs[2].message, "Open MPQ File..");
    EXPECT_EQ(prompt.dialogs[2].folder, work / "maps");
    EXPECT_EQ(prompt.dialogs[3].message, "Open DBC file...");
    EXPECT_EQ(prompt.dialogs[3].folder, work.Path());

    fs::remove_all(work / "maps");
    Command(CMainFrame::ID_TOOL_OPEN);
    EXPECT_EQ(prompt.dialogs.back().folder, "") << "a folder that has gone is not offered";
}

TEST_F(FrameMemoryTest, AnArchiveOrADataFolderDroppedOnTheWindowOpensAndAFolderWithoutArchivesIsRefused)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString paths;
    paths.Add(wxString(work / "two.MPQ"));
    paths.Add(wxString(work / "one.MPQ"));
    EXPECT_TRUE(target->OnDropFiles(10, 10, paths));
    EXPECT_EQ(frame->Session().Archive().ArchiveName(), work / "two.MPQ");
    EXPECT_EQ(prompt.messages, std::vector<std::string>());

    fs::create_directory(work / "Empty");
    target->OnDropFiles(10, 10, wxArrayString(1, wxString(work / "Empty")));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Open archive failed.\n", 0), 0u);

    // A data folder opens as the merged view and is remembered as a folder.
    fs::create_directory(work / "Data");
    ASSERT_TRUE(DataFolderFixture::Write(work / "Data"));
    target->OnDropFiles(10, 10, wxArrayString(1, wxString(work / "Data")));
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(frame->Session().Archive().IsFolder());
    EXPECT_EQ(frame->Session().Archive().ArchiveLabels().back(), "enUS/patch-enUS.MPQ");   // the first locale
    ASSERT_FALSE(frame->Recent().Places().empty());
    EXPECT_EQ(frame->Recent().Places()[0].kind, CRecentPlaces::RP_FOLDER);
}

struct Shortcut_t {
    int id;
    int flags;
    int key;
};

TEST_F(FrameMemoryTest, OpenReloadExitAndFilterHaveTheirShortcutsInTheMenus)
{
    for (const Shortcut_t& shortcut : {Shortcut_t{CMainFrame::ID_TOOL_OPEN, wxACCEL_CTRL, 'O'},
                                       Shortcut_t{CMainFrame::ID_TOOL_RELOAD, wxACCEL_NORMAL, WXK_F5},
                                       Shortcut_t{CMainFrame::ID_MENU_EXIT, wxACCEL_CTRL, 'Q'},
                                       Shortcut_t{CMainFrame::ID_MENU_FILTER_FOCUS, wxACCEL_CTRL, 'L'}}) {
        wxMenuItem* item = Item(shortcut.id);
        ASSERT_NE(item, nullptr) << shortcut.id;
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr) << item->GetItemLabel();
        EXPECT_EQ(accel->GetFlags(), shortcut.flags) << item->GetItemLabel();
        EXPECT_EQ(accel->GetKeyCode(), shortcut.key) << item->GetItemLabel();
    }
    // Through the menu the same commands run as through the tools.
    prompt.files.push_back(work / "one.MPQ");
    Command(CMainFrame::ID_TOOL_OPEN);
    EXPECT_EQ(frame->Session().Archive().ArchiveName(), work / "one.MPQ");
}

TEST_F(FrameMemoryTest, CtrlLPutsTheCaretInTheFilterWithItsTextSelected)
{
    frame->Show();
    frame->FilterCombo()->SetValue(wxT("*.dbc"));
    Command(CMainFrame::ID_MENU_FILTER_FOCUS);
    long from = 0, to = 0;
    frame->FilterCombo()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
}

} // namespace
