#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"
#include "DumpTextView.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

class FrameSelectionTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        CMpqBuilder builder;
        builder.Add("Dir\\small.bin", std::string(20, 'A'));
        builder.Add("Dir\\edge.bin", std::string(65535, 'B'));
        builder.Add("Dir\\big.bin", std::string(65536, 'C'));
        archive = work / "sel.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    }

    CNotebookInfoPanel* Info() { return static_cast<CNotebookInfoPanel*>(frame->Viewers().Book().GetPanel(PT_INFO)); }
    CNotebookDataPanel* Data() { return static_cast<CNotebookDataPanel*>(frame->Viewers().Book().GetPanel(PT_DATA)); }

    std::string archive;
};

TEST_F(FrameSelectionTest, SelectingAnEntryShowsItsRecordAndANodeOnlyDisablesExport)
{
    Select(Find({wxT("Dir"), wxT("small.bin")}));
    EXPECT_EQ(Info()->NameLabel(), wxT("Dir\\small.bin"));
    EXPECT_EQ(Info()->FieldValue(0), wxT("Dir\\small.bin"));
    EXPECT_EQ(Info()->FieldValue(3), wxT("20 Bytes"));
    EXPECT_EQ(Info()->FieldValue(2), wxT("0x0"));
    EXPECT_TRUE(Info()->ExportEnabled());

    Select(Find({wxT("Dir")}));
    EXPECT_FALSE(Info()->ExportEnabled());
    EXPECT_EQ(Info()->FieldValue(0), wxT("Dir\\small.bin"));
    Select(Find({wxT("Dir"), wxT("edge.bin")}));
    EXPECT_TRUE(Info()->ExportEnabled());
    // The information page stays current: nothing was dumped.
    EXPECT_EQ(Data()->DumpText(), wxT(""));
}

TEST_F(FrameSelectionTest, RebuildingTheTreeClearsTheInformationPageAndDisablesExport)
{
    const std::vector<std::function<void()>> rebuilds = {
        [&] { Command(CMainFrame::ID_TOOL_RELOAD); },
        [&] {
            frame->FilterCombo()->SetValue(wxT("*.bin"));
            Command(CMainFrame::ID_TOOL_RELOAD);
        },
        [&] { Command(CMainFrame::ID_MENU_TREE_CATEGORY); },
    };
    for (size_t i = 0; i < rebuilds.size(); ++i) {
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
        Command(CMainFrame::ID_MENU_TREE_DIRECTORY);
        Select(Find({wxT("Dir"), wxT("small.bin")}));
        ASSERT_TRUE(Info()->ExportEnabled());
        rebuilds[i]();
        EXPECT_FALSE(Info()->ExportEnabled()) << "rebuild " << i;
        EXPECT_EQ(Info()->NameLabel(), wxT("")) << "rebuild " << i;
        EXPECT_EQ(Info()->FieldValue(3), wxT("")) << "rebuild " << i;
        EXPECT_EQ(frame->CurrentItem(), 0u) << "rebuild " << i;
        // The button's click finds nothing to export.
        wxCommandEvent click(wxEVT_BUTTON, CNotebookInfoPanel::ExportButtonId);
        frame->ProcessWindowEvent(click);
        EXPECT_TRUE(prompt.dialogs.empty()) << "rebuild " << i;
    }
}

TEST_F(FrameSelectionTest, DumpsOnTheDumpPageAskingFirstFrom65536Bytes)
{
    ShowPage(1);
    Select(Find({wxT("Dir"), wxT("edge.bin")}));
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(Data()->NameLabel(), wxT("Dir\\edge.bin"));
    EXPECT_TRUE(Data()->DumpText().StartsWith(wxT("000000   42 42")));

    Select(Find({wxT("Dir"), wxT("big.bin")}));   // answered "No"
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "Comfirm|Data size MORE than 64kb, sure to view ?");
    EXPECT_EQ(frame->Book()->GetSelection(), 0);
    EXPECT_EQ(Data()->NameLabel(), wxT("Dir\\edge.bin"));

    prompt.answers.push_back(true);
    ShowPage(1);   // the big entry is still selected: asked again, now "Yes"
    EXPECT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(Data()->NameLabel(), wxT("Dir\\big.bin"));
    EXPECT_EQ(Data()->DumpText().length(), 4096u * 79);
}

TEST_F(FrameSelectionTest, TheEntryAlreadyShownIsNotDumpedAgain)
{
    prompt.answers = {true};
    ShowPage(1);
    Select(Find({wxT("Dir"), wxT("big.bin")}));
    ASSERT_EQ(prompt.questions.size(), 1u);
    ShowPage(0);
    ShowPage(1);   // back on the dump page with the same entry: no question, no new dump
    Select(Find({wxT("Dir"), wxT("big.bin")}));
    EXPECT_EQ(prompt.questions.size(), 1u);
    // A directory node leaves the dump as it was.
    Select(Find({wxT("Dir")}));
    EXPECT_EQ(Data()->NameLabel(), wxT("Dir\\big.bin"));
}

TEST_F(FrameSelectionTest, ExportProposesThePlainNameAndWritesWhereTheUserChose)
{
    Select(Find({wxT("Dir"), wxT("small.bin")}));
    const std::string out = work / "exported.bin";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookInfoPanel::ExportButtonId);
    frame->ProcessWindowEvent(click);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Export file from MPQ...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "small.bin");
    EXPECT_EQ(ReadFileBytes(out), std::string(20, 'A'));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(prompt.statuses, (std::vector<std::string>{"Exported Dir\\small.bin to " + out + "."}));
}

TEST_F(FrameSelectionTest, AFailedExportReportsAndLeavesAnExistingFileAsItWas)
{
    Select(Find({wxT("Dir"), wxT("small.bin")}));
    // The archive is gone when the export runs.
    frame->Session().Archive().Close();
    const std::string out = work.Write("keep.bin", "precious");
    prompt.files.push_back(out);
    frame->ExportItem(frame->CurrentItem());
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Export data failed.\nno archive is open"}));
    EXPECT_TRUE(prompt.statuses.empty());
    EXPECT_EQ(ReadFileBytes(out), "precious");
    for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(FrameSelectionTest, ExportKeepsTheModeOfTheFileItReplacesAndRefusesAReadOnlyOne)
{
    Select(Find({wxT("Dir"), wxT("small.bin")}));
    const std::string mine = work.Write("private.bin", "old");
    ASSERT_EQ(0, ::chmod(mine.c_str(), 0600));
    prompt.files.push_back(mine);
    frame->ExportItem(frame->CurrentItem());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(ReadFileBytes(mine), std::string(20, 'A'));
    EXPECT_EQ(std::filesystem::status(mine).permissions(), std::filesystem::perms(0600));

    const std::string locked = work.Write("locked.bin", "precious");
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0444));
    prompt.files.push_back(locked);
    frame->ExportItem(frame->CurrentItem());
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{"Export data failed.\ncannot replace " + locked + ": the file is read-only"}));
    EXPECT_EQ(ReadFileBytes(locked), "precious");
    EXPECT_EQ(std::filesystem::status(locked).permissions(), std::filesystem::perms(0444));
}

TEST_F(FrameSelectionTest, DumpFileShowsALooseFileAndReportsOneThatCannotBeOpened)
{
    std::string bytes(5000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    const std::string loose = work.Write("loose.bin", bytes);
    prompt.files.push_back(loose);
    Command(CMainFrame::ID_MENU_DUMP_FILE);
    EXPECT_EQ(frame->Book()->GetSelection(), 1);
    EXPECT_EQ(Data()->NameLabel(), wxString(loose));
    const wxString text = Data()->DumpText();
    EXPECT_TRUE(text.StartsWith(wxT("000000   00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F    ........ ........\n")));
    EXPECT_NE(text.Find(wxT("\n001380   ")), wxNOT_FOUND);   // the last, partial line of 8 bytes
    EXPECT_FALSE(text.EndsWith(wxT("\n")));

    prompt.files.push_back(work / "vanished.bin");
    Command(CMainFrame::ID_MENU_DUMP_FILE);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Open file failed."}));
}

TEST_F(FrameSelectionTest, DumpFileShowsThePickedFileWithoutDumpingTheTreesEntryFirst)
{
    // A big entry is selected while the "Information" page is current.
    Select(Find({wxT("Dir"), wxT("big.bin")}));
    const TreeItem selected = frame->CurrentItem();
    const std::string loose = work.Write("picked.bin", "picked");
    prompt.files.push_back(loose);
    Command(CMainFrame::ID_MENU_DUMP_FILE);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(frame->Book()->GetSelection(), 1);
    EXPECT_EQ(Data()->NameLabel(), wxString(loose));
    EXPECT_TRUE(Data()->DumpText().StartsWith(wxT("000000   70 69 63 6B 65 64")));
    EXPECT_EQ(frame->CurrentItem(), selected);
}

TEST_F(FrameSelectionTest, EveryCharacterOfTheTextColumnIsDrawnInItsOwnCell)
{
    // Two lines whose text columns differ only in their first character:
    // 0x7F, which fonts have no picture for, and ".".
    std::string bytes = "\x7F" + std::string(15, 'Z') + "." + std::string(15, 'Z');
    bytes[9] = bytes[25] = 'W';   // a wide letter after the column's middle gap
    prompt.files.push_back(work.Write("del.bin", bytes));
    Command(CMainFrame::ID_MENU_DUMP_FILE);
    const std::string text(Data()->DumpText().mb_str());
    const size_t first = text.find('\n') - 17;   // the text column: 8 characters, a gap, 8 characters

    // The page's own font, and a proportional one whose letters differ in width.
    const wxFont proportional(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    for (const wxFont& font : {Data()->View()->GetFont(), proportional}) {
        // Drawn into a picture, on a view wide enough for whole lines.
        wxFrame window(nullptr, wxID_ANY, wxEmptyString);
        auto* view = new CDumpTextView(&window, wxID_ANY);
        view->SetFont(font);
        const wxSize cell = view->CellSize();
        view->SetSize(100 * cell.x, 4 * cell.y);
        view->SetText(text);
        wxBitmap picture(view->GetClientSize());
        {
            wxMemoryDC dc(picture);
            view->PaintLines(dc);
        }
        const wxImage image = picture.ConvertToImage();
        auto cellPixels = [&](size_t row, size_t column) {
            const wxImage part = image.GetSubImage(
                wxRect(static_cast<int>(column) * cell.x, static_cast<int>(row) * cell.y, cell.x, cell.y));
            return std::string(reinterpret_cast<const char*>(part.GetData()), cell.x * cell.y * 3);
        };
        const std::string name(font.GetFaceName().mb_str());
        EXPECT_NE(cellPixels(0, first), cellPixels(3, 0)) << name << ": 0x7F is drawn as something";
        EXPECT_NE(cellPixels(0, first), cellPixels(1, first)) << name;
        for (size_t column = first + 1; column < first + 17; ++column)
            EXPECT_EQ(cellPixels(0, column), cellPixels(1, column)) << name << ": column " << column - first;
        // So do the offset and the hex values ("5A" for the second byte of both lines).
        for (const size_t column : {0, 12, 13})
            EXPECT_EQ(cellPixels(0, column), cellPixels(1, column)) << name << ": column " << column;
    }
}

TEST_F(FrameSelectionTest, AfterADumpTheFirstLineIsInViewAndLinesCanBeCopied)
{
    ShowPage(1);
    Select(Find({wxT("Dir"), wxT("edge.bin")}));
    CDumpTextView* view = Data()->View();
    ASSERT_EQ(view->LineCount(), 4096u);   // 65535 bytes: 4095 full lines and a partial one
    view->ScrollToRow(2000);
    EXPECT_GT(view->FirstVisibleLine(), 0u);
    Select(Find({wxT("Dir"), wxT("small.bin")}));
    EXPECT_EQ(view->FirstVisibleLine(), 0u);
    EXPECT_EQ(view->LineCount(), 2u);

    view->SelectAll();
    EXPECT_EQ(view->SelectedText(), std::string(Data()->DumpText().mb_str()));
}

} // namespace
