// The tree's context menu: "Export Folder..." on folder and category nodes,
// with its progress, refusals and summary; Export, Dump and Copy Name on an
// entry.
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDataPanel.h"
#include "RecordingPrompt.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class TreeMenuTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->SetPrompt(&recording);
        CMpqBuilder builder;
        builder.Add("Art\\first.txt", "first");
        builder.Add("Art\\Sub\\second.txt", "second");
        builder.Add("Art\\..\\..\\escape.txt", "must not leave");
        builder.Add("Art\\third.txt", "third");
        builder.Add("Sound\\ping.wav", "not a sound");
        archive = work / "art.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
        fs::create_directory(work / "out");
    }

    // Opens the context menu on the item and picks the command, as a user does.
    void Pick(const wxTreeItemId& item, int command)
    {
        std::unique_ptr<wxMenu> menu(frame->CreateTreeMenu(item));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->FindItem(command), nullptr);
        Command(command);
    }
    std::vector<wxString> Labels(const wxTreeItemId& item)
    {
        std::unique_ptr<wxMenu> menu(frame->CreateTreeMenu(item));
        std::vector<wxString> labels;
        for (const wxMenuItem* entry : menu->GetMenuItems())
            labels.push_back(entry->GetItemLabelText());
        return labels;
    }
    std::string Out(const std::string& relative) { return ReadFileBytes(work / ("out/" + relative)); }

    CRecordingPrompt recording;
    std::string archive;
};

TEST_F(TreeMenuTest, FolderNodesOfferExportFolderAndEntriesTheirOwnCommands)
{
    EXPECT_EQ(Labels(Find({wxT("Art")})), std::vector<wxString>{wxT("Export Folder...")});
    EXPECT_EQ(Labels(frame->TreeCtrl()->GetRootItem()), std::vector<wxString>{wxT("Export Folder...")});
    EXPECT_EQ(Labels(Find({wxT("Art"), wxT("first.txt")})),
              (std::vector<wxString>{wxT("Export..."), wxT("Dump"), wxT("Copy Name")}));
}

TEST_F(TreeMenuTest, ExportFolderWritesEveryEntryBelowKeepingItsFoldersAndSummarises)
{
    recording.files.push_back(work / "out");
    Pick(Find({wxT("Art")}), CMainFrame::ID_MENU_EXPORT_FOLDER);
    ASSERT_EQ(recording.dialogs.size(), 1u);
    EXPECT_EQ(recording.dialogs[0].message, "Export folder from MPQ...");

    EXPECT_EQ(Out("Art/first.txt"), "first");
    EXPECT_EQ(Out("Art/Sub/second.txt"), "second");
    EXPECT_EQ(Out("Art/third.txt"), "third");
    EXPECT_FALSE(fs::exists(work / "out/Sound")) << "only what lies below the node";
    EXPECT_FALSE(fs::exists(work / "escape.txt"));
    EXPECT_FALSE(fs::exists(fs::path(work.Path()).parent_path() / "escape.txt"));

    EXPECT_EQ(recording.progressTitles, std::vector<std::string>{"Export Folder|4"});
    EXPECT_EQ(recording.progressSteps.size(), 4u);
    EXPECT_FALSE(recording.progressOpen);
    ASSERT_EQ(recording.messages.size(), 1u);
    EXPECT_EQ(recording.messages[0], "Exported 3 of 4 files into " + (work / "out") +
                                         ".\nRefused 1 (the name would leave the folder):\n  Art\\..\\..\\escape.txt");
}

TEST_F(TreeMenuTest, EntriesThatCannotBeWrittenAreListedAsFailedAndTheRestGoesOn)
{
    fs::create_directories(work / "out/Art");
    std::ofstream(work / "out/Art/Sub") << "a file where the folder would go";
    recording.files.push_back(work / "out");
    Pick(Find({wxT("Art")}), CMainFrame::ID_MENU_EXPORT_FOLDER);
    EXPECT_EQ(Out("Art/first.txt"), "first");
    EXPECT_EQ(Out("Art/third.txt"), "third");
    ASSERT_EQ(recording.messages.size(), 1u);
    const std::string& summary = recording.messages[0];
    EXPECT_EQ(summary.rfind("Exported 2 of 4 files", 0), 0u) << summary;
    EXPECT_NE(summary.find("\nFailed 1:\n  Art\\Sub\\second.txt: "), std::string::npos) << summary;
}

TEST_F(TreeMenuTest, CancellingTheProgressStopsTheExportAndSaysSo)
{
    recording.cancelAtStep = 2;
    recording.files.push_back(work / "out");
    Pick(Find({wxT("Art")}), CMainFrame::ID_MENU_EXPORT_FOLDER);
    EXPECT_EQ(recording.progressSteps.size(), 2u);
    EXPECT_FALSE(recording.progressOpen);
    size_t written = 0;
    for (const auto& file : fs::recursive_directory_iterator(work / "out"))
        written += file.is_regular_file();
    EXPECT_EQ(written, 1u);
    ASSERT_EQ(recording.messages.size(), 1u);
    EXPECT_NE(recording.messages[0].find("Exported 1 of 4 files"), std::string::npos) << recording.messages[0];
    EXPECT_NE(recording.messages[0].find("\nCancelled: 3 files were not exported."), std::string::npos)
        << recording.messages[0];
}

TEST_F(TreeMenuTest, CancellingTheFolderDialogWritesNothing)
{
    Pick(Find({wxT("Art")}), CMainFrame::ID_MENU_EXPORT_FOLDER);
    EXPECT_TRUE(fs::is_empty(work / "out"));
    EXPECT_TRUE(recording.progressTitles.empty());
    EXPECT_TRUE(recording.messages.empty());
}

TEST_F(TreeMenuTest, ACategoryNodeExportsItsEntriesUnderTheirArchiveFolders)
{
    Command(CMainFrame::ID_MENU_TREE_CATEGORY);
    // The category of .wav files, whatever it is labelled, is the root's
    // child that holds Sound\ping.wav.
    wxTreeItemId category;
    wxTreeItemIdValue cookie;
    wxTreeCtrl* tree = frame->TreeCtrl();
    for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
         child = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (frame->EntriesBelow(child) == std::vector<std::string>{"Sound\\ping.wav"})
            category = child;
    ASSERT_TRUE(category.IsOk());
    recording.files.push_back(work / "out");
    Pick(category, CMainFrame::ID_MENU_EXPORT_FOLDER);
    EXPECT_EQ(Out("Sound/ping.wav"), "not a sound");
    EXPECT_EQ(recording.messages, std::vector<std::string>{"Exported 1 of 1 files into " + (work / "out") + "."});
}

TEST_F(TreeMenuTest, AnEntryExportsDumpsAndCopiesItsName)
{
    const wxTreeItemId entry = Find({wxT("Art"), wxT("Sub"), wxT("second.txt")});
    recording.files.push_back(work / "out/second copy.txt");
    Pick(entry, CMainFrame::ID_MENU_ENTRY_EXPORT);
    EXPECT_EQ(recording.dialogs.back().message, "Export file from MPQ...");
    EXPECT_EQ(Out("second copy.txt"), "second");

    Pick(entry, CMainFrame::ID_MENU_ENTRY_DUMP);
    EXPECT_EQ(frame->Book()->GetSelection(), 1);
    auto* data = static_cast<CNotebookDataPanel*>(frame->Viewers().Book().GetPanel(PT_DATA));
    EXPECT_TRUE(data->IsCurrentFile(wxT("Art\\Sub\\second.txt")));
    EXPECT_EQ(frame->CurrentItem(), CWxTreeControl::ToItem(entry));

    Pick(entry, CMainFrame::ID_MENU_ENTRY_COPY_NAME);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), wxT("Art\\Sub\\second.txt"));
}

} // namespace
