// The window on a data folder: Open Data Folder... asks for the locale
// folder, the tree shows the merged view in both styles, the Information page
// tells where an entry comes from and what it replaces, pages and exports
// read the winning version, and list files added are remembered.
#include "DataFolderFixture.h"
#include "FrameFixture.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"

#include <wx/config.h>
#include <wx/statusbr.h>

namespace {

class FrameDataFolderTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        data = work / "Data";
        std::filesystem::create_directory(data);
        ASSERT_TRUE(DataFolderFixture::Write(data));
    }
    void TearDown() override
    {
        wxConfigBase::Get()->DeleteGroup(CMainFrame::ListFilesKey);
        FrameTest::TearDown();
    }
    wxString RootLabel() { return frame->TreeCtrl()->GetItemText(frame->TreeCtrl()->GetRootItem()); }
    CNotebookInfoPanel* Info() { return static_cast<CNotebookInfoPanel*>(frame->Viewers().Book().GetPanel(PT_INFO)); }

    std::string data;
};

TEST_F(FrameDataFolderTest, OpenDataFolderAsksForTheLocaleAndShowsTheMergedTreeInBothStyles)
{
    prompt.files.push_back(data);
    prompt.texts.push_back("frFR");
    Command(CMainFrame::ID_MENU_OPEN_FOLDER);
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find("enUS, frFR"), std::string::npos) << prompt.questions[0];
    EXPECT_EQ(prompt.questions[0].rfind("Locale|", 0), 0u) << prompt.questions[0];
    EXPECT_TRUE(frame->Session().Archive().IsFolder());
    EXPECT_EQ(RootLabel(), wxString(data) + wxT("(3)"));   // "*.*": not the list file
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), wxT("3"));
    EXPECT_TRUE(frame->Session().Tree().IsDirectoryStyle());
    EXPECT_TRUE(Find({wxT("Data"), wxT("Shared.txt")}).IsOk());
    EXPECT_FALSE(Find({wxT("Sound")}).IsOk());   // deleted by a patch

    Select(Find({wxT("Data"), wxT("Locale.txt")}));
    EXPECT_EQ(Info()->FieldValue(7), wxT("frFR/locale-frFR.MPQ"));
    EXPECT_EQ(Info()->FieldValue(8), wxT(""));

    Command(CMainFrame::ID_MENU_TREE_CATEGORY);
    EXPECT_EQ(RootLabel(), wxString(data) + wxT("(3)"));
    frame->FilterCombo()->SetValue(wxT("data\\p*"));
    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(data) + wxT("(1)"));
    EXPECT_EQ(frame->Session().Archive().ArchiveLabels().back(), "patch-10.MPQ");   // the locale asked for, kept
}

TEST_F(FrameDataFolderTest, InformationPageTellsTheArchiveAndWhatItOverridesAndExportReadsTheWinner)
{
    ASSERT_EQ(frame->LoadArchive(wxString(data), frame->Mask()), 0);   // as `wxVellum DIR`: the first locale
    EXPECT_TRUE(prompt.questions.empty());
    Select(Find({wxT("Data"), wxT("Shared.txt")}));
    EXPECT_EQ(Info()->FieldValue(0), wxT("Data\\Shared.txt"));
    EXPECT_EQ(Info()->FieldValue(3), wxT("5 Bytes"));
    EXPECT_EQ(Info()->FieldValue(7), wxT("patch.MPQ"));
    EXPECT_EQ(Info()->FieldValue(8), wxT("common.MPQ, common-2.MPQ, expansion.MPQ, enUS/locale-enUS.MPQ"));

    const std::string target = work / "shared.txt";
    prompt.files.push_back(target);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookInfoPanel::ExportButtonId);
    frame->ProcessWindowEvent(click);
    EXPECT_EQ(ReadFileBytes(target), "patch");

    Select(Find({wxT("Data"), wxT("Locale.txt")}));
    EXPECT_EQ(Info()->FieldValue(7), wxT("enUS/patch-enUS.MPQ"));
    EXPECT_EQ(Info()->FieldValue(8), wxT("enUS/locale-enUS.MPQ"));
}

TEST_F(FrameDataFolderTest, AddListFileNamesUnlistedEntriesAndIsRemembered)
{
    ASSERT_EQ(frame->LoadArchive(wxString(data), wxT("*")), 0);
    EXPECT_FALSE(Find({wxT("Hidden")}).IsOk());
    const std::string names = work.Write("names.txt", "Hidden\\Secret.txt\n");
    prompt.files.push_back(names);
    Command(CMainFrame::ID_MENU_ADD_LIST_FILE);
    EXPECT_EQ(frame->ListFiles(), std::vector<std::string>{names});
    EXPECT_TRUE(Find({wxT("Hidden"), wxT("Secret.txt")}).IsOk());

    // A window started later reads the same list files.
    CMainFrame* later = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    EXPECT_EQ(later->ListFiles(), std::vector<std::string>{names});
    delete later;
}

} // namespace
