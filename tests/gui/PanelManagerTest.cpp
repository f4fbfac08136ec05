/*
 * Checks that the main window's book gets its pages lazily from ShowPanel, while GetPanel just
 * looks up what is there, and that the keys linking file kinds to pages do not clash. The tests
 * built on PanelManagerTest work on the frame from FrameTest; the others use a manager without a
 * book and the static tables. The dump test sends one archive through both the window and the
 * command-line program and compares the two texts.
 */
#include "FileKinds.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDataPanel.h"
#include "ProgramRun.h"
#include "ViewerRouter.h"

#include <set>

namespace {

class PanelManagerTest : public FrameTest {};

TEST_F(PanelManagerTest, PagesAreMadeOnFirstUseInThatOrderAndOnlyByShowPanel)
{
    CNotebookPanelManager& panels = frame->Viewers().Book();
    wxToolbook* book = frame->Book();
    EXPECT_EQ(panels.GetPanel(PT_WAVE), nullptr);
    // Two pages are there before any panel is made, so the Wave page gets index 2 and the DBC page
    // index 3.
    EXPECT_EQ(book->GetPageCount(), 2u);

    CNotebookPanel* wave = panels.ShowPanel(PT_WAVE, false);   // added, not selected
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(book->GetSelection(), 0);
    CNotebookPanel* dbc = panels.ShowPanel(PT_DBC, true);
    EXPECT_EQ(book->GetSelection(), 3);
    ASSERT_EQ(book->GetPageCount(), 4u);
    EXPECT_EQ(book->GetPageText(2), wxT("Wave"));
    EXPECT_EQ(book->GetPageText(3), wxT("DBC"));

    EXPECT_EQ(panels.ShowPanel(PT_WAVE, true), wave);   // the same page, brought to the front
    EXPECT_EQ(book->GetSelection(), 2);
    EXPECT_EQ(book->GetPageCount(), 4u);
    EXPECT_EQ(panels.GetPanel(PT_DBC), dbc);
    EXPECT_EQ(panels.ShowPanel(CNotebookPanel::KindPage("graphics"), true), nullptr);   // a kind with no page
    EXPECT_EQ(book->GetPageCount(), 4u);
}

TEST(PanelManagerWithoutBook, GivesNothingBeforeItHasABook)
{
    CNotebookPanelManager panels;
    EXPECT_EQ(panels.ShowPanel(PT_INFO, true), nullptr);
    EXPECT_EQ(panels.GetPanel(PT_INFO), nullptr);
}

TEST_F(PanelManagerTest, TheCommandLineDumpEqualsThePageText)
{
    std::string bytes(5000, '\0');
    // 7 has no common factor with 256, so each run of 256 bytes holds every byte value once.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    CMpqBuilder builder;
    builder.Add("Data\\bytes.bin", bytes);
    const std::string archive = work / "dump.MPQ";
    ASSERT_TRUE(builder.Write(archive));
    ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    ShowPage(1);
    Select(Find({wxT("Data"), wxT("bytes.bin")}));
    auto* data = static_cast<CNotebookDataPanel*>(frame->Viewers().Book().GetPanel(PT_DATA));
    const ProgramResult_t cli = RunVellum({"dump", archive, "Data\\bytes.bin"});
    ASSERT_EQ(cli.exitCode, 0);
    // Latin-1 turns each byte into one character, and the explicit size keeps the text from ending
    // at a zero byte.
    EXPECT_EQ(wxString(cli.out.data(), wxConvISO8859_1, cli.out.size()), data->DumpText());
}

// A kind added after the specified pages keys its page by its row: every
// kind has a value of its own past the specified ones, and the table of
// pages holds each page once, for a kind the table of kinds knows.
TEST(PageKeys, EveryKindHasAPageValueOfItsOwnAndEveryRowIsKeyedOnce)
{
    std::set<int> values;
    for (const FileKinds::FileKind_t& kind : FileKinds::All()) {
        const PanelType value = CNotebookPanel::KindPage(kind.id);
        EXPECT_GT(value, PT_WDB) << kind.id;
        // The second member from insert is false when the value was already in the set, which
        // exposes two kinds sharing a page value.
        EXPECT_TRUE(values.insert(value).second) << kind.id;
    }
    EXPECT_EQ(CNotebookPanel::KindPage("no such kind"), PT_INFO);

    size_t count = 0;
    const CViewerRouter::Page_t* rows = CViewerRouter::Pages(count);
    std::set<int> types;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(types.insert(rows[i].type).second) << i;
        if (rows[i].kind != nullptr)
            EXPECT_NE(FileKinds::Find(rows[i].kind), nullptr) << rows[i].kind;
        else
            EXPECT_FALSE(rows[i].view) << "a fixed page shows no entry";
    }
}

} // namespace
