#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDataPanel.h"
#include "ProgramRun.h"

namespace {

class PanelManagerTest : public FrameTest {};

TEST_F(PanelManagerTest, PagesAreMadeOnFirstUseInThatOrderAndOnlyByShowPanel)
{
    CNotebookPanelManager& panels = frame->Viewers().Book();
    wxToolbook* book = frame->Book();
    EXPECT_EQ(panels.GetPanel(PT_WAVE), nullptr);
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
    EXPECT_EQ(panels.ShowPanel(static_cast<PanelType>(PT_WDT + 1), true), nullptr);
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
    EXPECT_EQ(wxString(cli.out.data(), wxConvISO8859_1, cli.out.size()), data->DumpText());
}

} // namespace
