/*
 * Drives the main window end to end with small DBC and WDB tables built in memory, either packed
 * into an archive or written as loose files. The fixture loads the archive. A test then queues
 * answers in prompt.files and prompt.filters, fires a menu command or a button event, and reads
 * back the pages, the recorded messages and the files on disk. Answers have to be queued before
 * the command that opens the dialog, and the tests call SyncGrid before they look at a grid. The
 * last case stands apart from the fixture, because it needs its definition files in place before
 * the frame is built.
 */
#include "DBCFieldDialog.h"
#include "DbcFixtures.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDBCPanel.h"
#include "NotebookWDBPanel.h"

#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

using namespace DbcFixtures;

// Two records of three 4-byte fields, 12 bytes per record. Several tests depend on these exact
// values: read as plain integers, 0.5f is 1056964608 and 1.0f is 1065353216, and the string fields
// hold offsets into the string block, 1 for "first" and 7 for "second" (1 plus five letters and
// the terminator).
std::string SmallTable()
{
    CDbcBuilder table(3, 12);
    table.Record().Int(1).String("first").Float(0.5f);
    table.Record().Int(-2).String("second").Float(1.0f);
    return table.Bytes();
}

// Gives each test a frame with a freshly written archive already loaded. A failed assertion in
// SetUp makes the framework skip the test body, so the bodies can rely on the tree being filled.
class FrameTablesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        CMpqBuilder builder;
        builder.Add("DBFilesClient\\Small.DBC", SmallTable());
        builder.Add("DBFilesClient\\Other.wdl", "not a table");
        // Entry names are split into folders at the backslash, so the tree shows "Evil" with one
        // child whose label is the whole "sub/../../escape.dbc".
        builder.Add("Evil\\sub/../../escape.dbc", SmallTable());
        archive = work / "tables.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    }

    // The page is created when a table is first shown, so the result is null before that. The cast
    // is unchecked and relies on PT_DBC being registered with this panel type.
    CNotebookDBCPanel* DBC() { return static_cast<CNotebookDBCPanel*>(frame->Viewers().Book().GetPanel(PT_DBC)); }
    CNotebookWDBPanel* WDB() { return static_cast<CNotebookWDBPanel*>(frame->Viewers().Book().GetPanel(PT_WDB)); }

    // Writes the definitions as XML, queues the path as the answer to the file dialog and fires
    // the menu command. A second call with the same name overwrites the earlier file, hence the
    // name parameter.
    std::string LoadDefinitions(const std::vector<XmlTable_t>& tables, const std::string& name = "defs.xml")
    {
        const std::string path = work.Write(name, DefinitionXml(tables));
        prompt.files.push_back(path);
        Command(CMainFrame::ID_MENU_LOAD_FIELD_CONFIG);
        return path;
    }

    std::string archive;
};

TEST_F(FrameTablesTest, ActivatingAnUpperCaseDBCEntryShowsTheTableAndEmptiesTheCache)
{
    // The third field has an empty name on purpose: its column label then falls back to its index,
    // "Undef_2".
    LoadDefinitions({{"Small.DBC", "", {{0, "integer", "ID"}, {1, "string", "Name"}, {2, "float", ""}}}});
    Activate(Find({wxT("DBFilesClient"), wxT("Small.DBC")}));
    ASSERT_NE(DBC(), nullptr);
    // Two pages exist before any viewer opens, so the first viewer page lands at index 2.
    EXPECT_EQ(frame->Book()->GetPageText(2), wxT("DBC"));
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    EXPECT_EQ(DBC()->NameLabel(), wxT("DBFilesClient\\Small.DBC"));
    EXPECT_EQ(DBC()->HeaderValue(0), wxT("WDBC"));
    EXPECT_EQ(DBC()->HeaderValue(1), wxT("2"));
    EXPECT_EQ(DBC()->HeaderValue(2), wxT("3"));
    DBC()->SyncGrid();
    wxGrid* grid = DBC()->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    ASSERT_EQ(grid->GetNumberCols(), 3);
    EXPECT_EQ(grid->GetColLabelValue(0), wxT("ID"));
    EXPECT_EQ(grid->GetColLabelValue(2), wxT("Undef_2"));
    EXPECT_EQ(grid->GetCellValue(1, 0), wxT("-2"));
    EXPECT_EQ(grid->GetCellValue(1, 1), wxT("second"));
    EXPECT_EQ(grid->GetCellValue(0, 2), wxT("0.500000"));
    // The path is relative to the working directory. The extracted copy has to be gone once the
    // table has been read.
    EXPECT_TRUE(std::filesystem::is_empty("cache"));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FrameTablesTest, GridSaveWritesTheGridAsText)
{
    Activate(Find({wxT("DBFilesClient"), wxT("Small.DBC")}));
    ASSERT_NE(DBC(), nullptr);
    const std::string out = work / "saved.txt";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookDBCPanel::SaveButtonId);
    // SyncGrid is not called here, so saving has to deliver the rows without the test having
    // filled the grid first.
    DBC()->ProcessWindowEvent(click);
    ASSERT_EQ(prompt.dialogs.back().message, "Save DBC file...");
    EXPECT_EQ(prompt.dialogs.back().defaultFile, "Small.DBC.txt");
    EXPECT_EQ(prompt.dialogs.back().wildcard,
              "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|SQL Files (*.sql)|*.sql");
    // No definition: integer columns, 4 bytes each.
    const std::string expected = "Field_0,Field_1,Field_2;\n1,1,1056964608;\n-2,7,1065353216;\n";
    EXPECT_EQ(ReadFileBytes(out), expected);

    // The folder does not exist, so opening the output fails. Comparing the whole message list
    // also proves that the first save reported nothing.
    prompt.files.push_back(work / "no-such-dir/saved.txt");
    DBC()->ProcessWindowEvent(click);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Open output file failed."}));
}

TEST_F(FrameTablesTest, GridSaveWritesTheFormatOfTheChosenFilterWhateverTheName)
{
    Activate(Find({wxT("DBFilesClient"), wxT("Small.DBC")}));
    ASSERT_NE(DBC(), nullptr);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookDBCPanel::SaveButtonId);
    // "CSV Files" chosen for a name that ends in .txt: CSV all the same.
    prompt.files.push_back(work / "Small.DBC.txt");
    // The number is the zero-based position in the wildcard list: 0 text, 1 CSV, 2 JSON, 3 SQL.
    // The expected CSV differs from the text form in its CRLF line ends and in having no semicolon
    // after a row.
    prompt.filters.push_back(1);
    DBC()->ProcessWindowEvent(click);
    EXPECT_EQ(ReadFileBytes(work / "Small.DBC.txt"),
              "Field_0,Field_1,Field_2\r\n1,1,1056964608\r\n-2,7,1065353216\r\n");
    // A name without an extension takes the filter's.
    prompt.files.push_back(work / "grid");
    prompt.filters.push_back(2);
    DBC()->ProcessWindowEvent(click);
    EXPECT_FALSE(std::filesystem::exists(work / "grid"));
    EXPECT_EQ(ReadFileBytes(work / "grid.json").substr(0, 3), "[\n ");
    // "Text Files" chosen for a name that ends in .sql: the text.
    prompt.files.push_back(work / "text.sql");
    prompt.filters.push_back(0);
    DBC()->ProcessWindowEvent(click);
    EXPECT_EQ(ReadFileBytes(work / "text.sql"), "Field_0,Field_1,Field_2;\n1,1,1056964608;\n-2,7,1065353216;\n");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(FrameTablesTest, ADamagedTableIsShownAsFarAsItReadsAndTheStatusLineSaysWhatIsWrong)
{
    // One 8-byte record is written, then RecordCount(40) overrides the count in the header, so
    // header and content disagree: 40 against 1.
    const std::string shortTable = work.Write("Short.dbc", CDbcBuilder(2, 8).Record().Int(1).Int(2).RecordCount(40).Bytes());
    prompt.files.push_back(shortTable);
    Command(CMainFrame::ID_MENU_PARSE_DBC);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_NE(DBC(), nullptr);
    DBC()->SyncGrid();
    EXPECT_EQ(DBC()->Grid()->GetNumberRows(), 1);
    EXPECT_EQ(prompt.statuses,
              std::vector<std::string>{"Damaged DBC file: the header says 40 records, the file holds 1."});
}

TEST_F(FrameTablesTest, OtherSuffixesHaveNoViewerAndUnsafeNamesAreRefused)
{
    Activate(Find({wxT("DBFilesClient"), wxT("Other.wdl")}));
    // Still the two initial pages: an entry without a viewer adds none.
    EXPECT_EQ(frame->Book()->GetPageCount(), 2u);

    // An entry whose plain name holds "/" would land outside cache/.
    const wxTreeItemId evil = Find({wxT("Evil"), wxT("sub/../../escape.dbc")});
    ASSERT_TRUE(evil.IsOk());
    Activate(evil);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Extract data failed."}));
    EXPECT_TRUE(std::filesystem::is_empty("cache"));
    // Joined to cache/, the two ".." steps cancel "sub" and "cache", which would put the file at
    // "escape.dbc" in the working directory. The folder above the work folder is checked as well.
    EXPECT_FALSE(std::filesystem::exists(work.Path() + "/../escape.dbc"));
    EXPECT_FALSE(std::filesystem::exists("escape.dbc"));
}

TEST_F(FrameTablesTest, ATableShownWithoutAGridLeavesNoRowsOfThePreviousOneUnderItsName)
{
    Activate(Find({wxT("DBFilesClient"), wxT("Small.DBC")}));
    ASSERT_NE(DBC(), nullptr);
    // One byte wide fields and no definition: no grid for this table.
    const std::string bytes = work.Write("Bytes.dbc", CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes());
    prompt.files.push_back(bytes);
    Command(CMainFrame::ID_MENU_PARSE_DBC);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"DBC Field NOT defined && FieldSize != 4."}));
    // The name changes although no grid could be built, which is why the old rows must go: they
    // would otherwise appear to belong to this file.
    EXPECT_EQ(DBC()->NameLabel(), wxString(bytes));
    DBC()->SyncGrid();
    EXPECT_EQ(DBC()->Grid()->GetNumberRows(), 0);
    EXPECT_EQ(DBC()->Grid()->GetNumberCols(), 0);
    const std::string out = work / "saved.txt";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookDBCPanel::SaveButtonId);
    DBC()->ProcessWindowEvent(click);
    // With no columns there is not even a header line to write.
    EXPECT_EQ(ReadFileBytes(out), "");

    // Definitions are found by file name. The same bytes are therefore readable as first.wdb and
    // undefined as undefined.wdb, which isolates the effect of the missing definition.
    LoadDefinitions({{"first.wdb", "", {{0, "integer", "Id"}}}});
    CWdbBuilder cache("WMOB", 12340, "enUS", 4, 7);
    cache.Int(1).Int(2);
    prompt.files.push_back(work.Write("first.wdb", cache.Bytes()));
    Command(CMainFrame::ID_MENU_PARSE_WDB);
    WDB()->SyncGrid();
    // Guards the check further down: zero rows after the second file mean something only if the
    // first one had filled the grid.
    ASSERT_GT(WDB()->Grid()->GetNumberRows(), 0);
    prompt.files.push_back(work.Write("undefined.wdb", cache.Bytes()));
    Command(CMainFrame::ID_MENU_PARSE_WDB);
    EXPECT_EQ(prompt.messages.back(), "WDB field is NOT defined.");
    WDB()->SyncGrid();
    EXPECT_EQ(WDB()->Grid()->GetNumberRows(), 0);
    EXPECT_EQ(WDB()->Grid()->GetNumberCols(), 0);
}

TEST_F(FrameTablesTest, WithoutACacheFolderExtractionFails)
{
    std::filesystem::remove("cache");
    Activate(Find({wxT("DBFilesClient"), wxT("Small.DBC")}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    // rfind with start position 0 matches at the beginning or not at all, so this is a "starts
    // with" test. The text after the line break is left open apart from the folder name.
    EXPECT_EQ(prompt.messages[0].rfind("Extract data failed.\n", 0), 0u) << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find("cache/"), std::string::npos) << "the message says which folder is missing";
    EXPECT_EQ(frame->Book()->GetPageCount(), 2u);
}

TEST_F(FrameTablesTest, LooseTablesOpenFromDiskAndStayWhereTheyAre)
{
    const std::string loose = work.Write("Loose.dbc", SmallTable());
    prompt.files.push_back(loose);
    Command(CMainFrame::ID_MENU_PARSE_DBC);
    EXPECT_EQ(prompt.dialogs.back().message, "Open DBC file...");
    ASSERT_NE(DBC(), nullptr);
    EXPECT_EQ(DBC()->NameLabel(), wxString(loose));
    // An extracted copy is deleted after it has been shown, but a file the user opened from disk
    // must survive.
    EXPECT_TRUE(std::filesystem::exists(loose));

    // Four bytes hold the signature and nothing of the header behind it, so parsing fails outright
    // instead of showing a damaged table.
    prompt.files.push_back(work.Write("short.dbc", "WDBC"));
    Command(CMainFrame::ID_MENU_PARSE_DBC);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Parse DBC file failed."}));
}

TEST_F(FrameTablesTest, WdbFilesNeedADefinitionAndShowTheirEntries)
{
    CWdbBuilder cache("WMOB", 12340, "enUS", 24, 7);
    // An entry is a 4-byte integer followed by a terminated string, so the two entries take 8
    // bytes each and the second starts right after the terminator of "one".
    cache.Int(1).CString("one").Int(2).CString("two");
    const std::string path = work.Write("itemcache.wdb", cache.Bytes());

    prompt.files.push_back(path);
    Command(CMainFrame::ID_MENU_PARSE_WDB);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"WDB field is NOT defined."}));
    ASSERT_NE(WDB(), nullptr);
    // The header is shown even though the missing definition keeps the entries from being read.
    EXPECT_EQ(WDB()->HeaderValue(0), wxT("WMOB"));
    EXPECT_EQ(WDB()->HeaderValue(2), wxT("enUS"));
    EXPECT_EQ(WDB()->HeaderValue(3), wxT("24"));
    EXPECT_EQ(WDB()->HeaderValue(4), wxT(""));

    LoadDefinitions({{"itemcache.wdb", "", {{0, "integer", "Id"}, {1, "cstring", "Text"}}}});
    prompt.files.push_back(path);
    Command(CMainFrame::ID_MENU_PARSE_WDB);
    WDB()->SyncGrid();
    wxGrid* grid = WDB()->Grid();
    // No empty row after the last entry.
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(1, 1), wxT("two"));
    EXPECT_EQ(frame->Book()->GetPageText(2), wxT("WDB"));
}

TEST_F(FrameTablesTest, TheFieldDialogListsTablesAndSwitchesThemOff)
{
    // Small.DBC is loaded first but listed second, because the dialog sorts by name. The indexes
    // below depend on it: 0 is Another.dbc, 1 is Small.DBC.
    LoadDefinitions({{"Small.DBC", "a note", {{0, "integer", "ID"}, {1, "byte", "B"}}},
                     {"Another.dbc", "", {}}});
    Command(CMainFrame::ID_MENU_VIEW_FIELD_CONFIG);
    CDBCFieldDialog* dialog = frame->FieldDialog();
    ASSERT_NE(dialog, nullptr);
    wxCheckListBox* tables = dialog->TableList();
    ASSERT_EQ(tables->GetCount(), 2u);
    EXPECT_EQ(tables->GetString(0), wxT("Another.dbc"));
    EXPECT_TRUE(tables->IsChecked(1));

    ASSERT_EQ(0, dialog->ShowFields(wxT("Small.DBC")));
    ASSERT_EQ(dialog->FieldList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->FieldList()->GetItemText(1, 2), wxT("byte"));
    EXPECT_EQ(dialog->FieldList()->GetItemText(1, 3), wxT("1"));
    EXPECT_EQ(dialog->NoteText()->GetValue(), wxT("a note"));
    ASSERT_EQ(0, dialog->ShowFields(wxT("Another.dbc")));
    EXPECT_EQ(dialog->NoteText()->GetValue(), wxT("[NONE]"));

    // Unchecking switches the table off: the walk treats it as undefined.
    tables->Check(1, false);
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, CDBCFieldDialog::TableListId);
    toggled.SetInt(1);
    dialog->ProcessWindowEvent(toggled);
    EXPECT_EQ(frame->Fields().Find("Small.DBC"), nullptr);

    // Closing hides; viewing again shows the same dialog with the switch kept.
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
    Command(CMainFrame::ID_MENU_VIEW_FIELD_CONFIG);
    EXPECT_EQ(frame->FieldDialog(), dialog);
    EXPECT_FALSE(dialog->TableList()->IsChecked(1));

    // Loading a file while it is shown refreshes it and switches the table on again.
    LoadDefinitions({{"Small.DBC", "", {{0, "integer", "ID"}}}}, "again.xml");
    // Row 1 still exists although the new file defines a single table, so loading adds to the
    // known definitions and leaves Another.dbc listed.
    EXPECT_TRUE(dialog->TableList()->IsChecked(1));
    // The refresh also empties the field list. It stays empty until a table is shown again, even
    // though the new definition has one field.
    EXPECT_EQ(dialog->FieldList()->GetItemCount(), 0);
}

TEST_F(FrameTablesTest, TheFieldDialogsCloseHandlerHidesItAndPassesTheEventOn)
{
    Command(CMainFrame::ID_MENU_VIEW_FIELD_CONFIG);
    CDBCFieldDialog* dialog = frame->FieldDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    close.SetEventObject(dialog);
    close.SetCanVeto(true);
    dialog->OnClose(close);
    // An event starts out unskipped, so this holds only if the handler called Skip() to let the
    // toolkit's own handling run as well.
    EXPECT_TRUE(close.GetSkipped());
    EXPECT_FALSE(dialog->IsShown());

    // Through the toolkit, with its own handling after ours: still only hidden.
    Command(CMainFrame::ID_MENU_VIEW_FIELD_CONFIG);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->Close());
    EXPECT_FALSE(dialog->IsShown());
    // The frame keeps its pointer to the dialog and shows it again later, so closing must not
    // destroy the window.
    EXPECT_FALSE(dialog->IsBeingDeleted());
    EXPECT_EQ(frame->FieldDialog(), dialog);
}

TEST_F(FrameTablesTest, AFailedDefinitionLoadIsReported)
{
    // Well-formed XML with the wrong root element: the content is refused, not the syntax.
    prompt.files.push_back(work.Write("bad.xml", "<Other/>"));
    Command(CMainFrame::ID_MENU_LOAD_FIELD_CONFIG);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Load DBC configuration file failed."}));
}

// Uses no fixture, since the files must be in the working directory before the constructor runs.
// The checks are EXPECT, not ASSERT: a fatal failure would return early, leaking the frame and
// leaving the process in the temporary folder for later tests.
TEST(FrameStartup, LoadsTheStandardDefinitionFilesFromTheWorkingDirectory)
{
    CTempDir work;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    work.Write("DBCFields.xml", DefinitionXml({{"A.dbc", "", {{0, "integer", "x"}}}}));
    work.Write("WDBFields.xml", DefinitionXml({{"b.wdb", "", {{0, "integer", "y"}}}}));
    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    EXPECT_NE(frame->Fields().Find("A.dbc"), nullptr);
    EXPECT_NE(frame->Fields().Find("b.wdb"), nullptr);
    // Deleted directly, because Destroy() on a top-level window puts the deletion off until idle
    // time, and no event loop is running here.
    delete frame;
    std::filesystem::current_path(previous);
}

} // namespace
