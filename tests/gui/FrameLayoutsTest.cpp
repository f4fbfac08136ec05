#include "DbcFixtures.h"
#include "FrameFixture.h"
#include "NotebookDBCPanel.h"
#include "NotebookWDBPanel.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

using namespace DbcFixtures;

const char* const PairsDbd =
    "COLUMNS\n"
    "int ID\n"
    "string Name\n"
    "int Extra\n"
    "\n"
    "BUILD 3.0.1.8303-3.3.5.12340\n"
    "ID<32>\n"
    "Name\n"
    "Extra<32>\n"
    "\n"
    "BUILD 1.0.0.3980-1.12.1.5875\n"
    "ID<32>\n"
    "Name\n";

std::string PairsTable()
{
    CDbcBuilder table(2, 8);
    table.Record().Int(10).String("ten");
    table.Record().Int(9).String("nine");
    table.Record().Int(-1).String("minus, one");
    return table.Bytes();
}

class FrameLayoutsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        std::filesystem::create_directory(work / "defs");
        work.Write("defs/Pairs.dbd", PairsDbd);
        table = work.Write("Pairs.dbc", PairsTable());
    }
    void TearDown() override
    {
        // The settings outlive a frame: leave none behind for the other tests.
        wxConfigBase::Get()->DeleteAll();
        FrameTest::TearDown();
    }

    CNotebookDBCPanel* DBC() { return static_cast<CNotebookDBCPanel*>(frame->Viewers().Book().GetPanel(PT_DBC)); }
    CNotebookWDBPanel* WDB() { return static_cast<CNotebookWDBPanel*>(frame->Viewers().Book().GetPanel(PT_WDB)); }

    void ChooseFolder(const std::string& folder)
    {
        prompt.files.push_back(folder);
        Command(CMainFrame::ID_MENU_DBD_FOLDER);
    }
    void ChooseBuild(const std::string& build)
    {
        prompt.texts.push_back(build);
        Command(CMainFrame::ID_MENU_CLIENT_BUILD);
    }
    void OpenTable()
    {
        prompt.files.push_back(table);
        Command(CMainFrame::ID_MENU_PARSE_DBC);
        ASSERT_NE(DBC(), nullptr);
        DBC()->SyncGrid();
    }
    std::vector<wxString> ColumnLabels()
    {
        std::vector<wxString> labels;
        for (int c = 0; c < DBC()->Grid()->GetNumberCols(); ++c)
            labels.push_back(DBC()->Grid()->GetColLabelValue(c));
        return labels;
    }
    std::vector<wxString> ColumnCells(int column)
    {
        std::vector<wxString> cells;
        for (int r = 0; r < DBC()->Grid()->GetNumberRows(); ++r)
            cells.push_back(DBC()->Grid()->GetCellValue(r, column));
        return cells;
    }

    std::string table;
};

TEST_F(FrameLayoutsTest, TheFolderAndTheBuildLayOutTablesAndAreRemembered)
{
    OpenTable();
    EXPECT_EQ(ColumnLabels(), (std::vector<wxString>{wxT("Field_0"), wxT("Field_1")}));   // as before any folder

    ChooseFolder(work / "defs");
    EXPECT_EQ(prompt.dialogs.back().message, "Choose the folder of .dbd files...");
    OpenTable();
    EXPECT_EQ(ColumnLabels(), (std::vector<wxString>{wxT("ID"), wxT("Name")}));
    EXPECT_EQ(DBC()->LayoutNoteText(), wxT(""));
    EXPECT_EQ(DBC()->ColumnTip(0), wxT(""));
    // A foreign key's title tip names the table it refers to.
    DBC()->SetColumns(std::vector<GridColumn_t>{{"ID", GridText::Kind::Integer, true, ""},
                                                {"MapID", GridText::Kind::Integer, false, "Map(ID)"}});
    EXPECT_EQ(DBC()->ColumnTip(0), wxT(""));
    EXPECT_EQ(DBC()->ColumnTip(1), wxT("References Map(ID)"));

    // The build's layout is not the file's: the table is refused, saying why.
    ChooseBuild("3.3.5.12340");
    OpenTable();
    EXPECT_EQ(ColumnLabels(), std::vector<wxString>{});
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"Pairs.dbd, build 3.3.5.12340: the layout has 3 fields in 12 bytes, the file 2 "
                                       "fields in 8 bytes; the layout of builds 1.0.0.3980-1.12.1.5875 fits"});

    // A later window starts with both.
    auto* again = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    EXPECT_EQ(again->Layouts().dbd->Folder(), work / "defs");
    EXPECT_EQ(again->Layouts().build.Text(), "3.3.5.12340");
    delete again;
}

TEST_F(FrameLayoutsTest, ABuildThatDoesNotReadAndAFolderThatIsNoneAreRefused)
{
    ChooseBuild("3.3.5");
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Not a client build: 3.3.5 (a build reads like 3.3.5.12340)."}));
    EXPECT_FALSE(frame->Layouts().build.IsSet());
    ChooseFolder(table);
    EXPECT_EQ(prompt.messages.back(), "not a folder: " + table);
    EXPECT_FALSE(frame->Layouts().dbd->IsSet());

    // Cancelling the folder dialog while a folder is in use offers to stop using it.
    ChooseFolder(work / "defs");
    prompt.answers.push_back(true);
    Command(CMainFrame::ID_MENU_DBD_FOLDER);
    EXPECT_EQ(prompt.questions.back(), "Comfirm|Stop laying out tables from the .dbd files of " + (work / "defs") + "?");
    EXPECT_FALSE(frame->Layouts().dbd->IsSet());
    auto* again = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    EXPECT_FALSE(again->Layouts().dbd->IsSet());
    delete again;
}

TEST_F(FrameLayoutsTest, ClickingAColumnTitleSortsReversesAndReturnsToTheFileOrder)
{
    ChooseFolder(work / "defs");
    OpenTable();
    wxGrid* grid = DBC()->Grid();
    auto click = [&](int column) {
        wxGridEvent event(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1, column);
        grid->ProcessWindowEvent(event);
    };
    click(0);
    EXPECT_EQ(ColumnCells(0), (std::vector<wxString>{wxT("-1"), wxT("9"), wxT("10")}));
    EXPECT_EQ(grid->GetSortingColumn(), 0);
    EXPECT_TRUE(grid->IsSortOrderAscending());
    click(0);
    EXPECT_EQ(ColumnCells(0), (std::vector<wxString>{wxT("10"), wxT("9"), wxT("-1")}));
    click(0);
    EXPECT_EQ(ColumnCells(0), (std::vector<wxString>{wxT("10"), wxT("9"), wxT("-1")}));
    EXPECT_FALSE(grid->IsSortingBy(0));
    click(1);
    EXPECT_EQ(ColumnCells(1), (std::vector<wxString>{wxT("minus, one"), wxT("nine"), wxT("ten")}));

    // "Grid Save ..." writes what is shown, in the format of the chosen filter.
    const std::string out = work / "pairs.json";
    prompt.files.push_back(out);
    prompt.filters.push_back(2);
    wxCommandEvent save(wxEVT_BUTTON, CNotebookDBCPanel::SaveButtonId);
    DBC()->ProcessWindowEvent(save);
    EXPECT_EQ(prompt.dialogs.back().wildcard,
              "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json|SQL Files (*.sql)|*.sql");
    EXPECT_EQ(ReadFileBytes(out), "[\n  {\"ID\": -1, \"Name\": \"minus, one\"},\n  {\"ID\": 9, \"Name\": \"nine\"},\n"
                                  "  {\"ID\": 10, \"Name\": \"ten\"}\n]\n");

    // Another table starts in its file's order.
    OpenTable();
    EXPECT_EQ(ColumnCells(0), (std::vector<wxString>{wxT("10"), wxT("9"), wxT("-1")}));
}

TEST_F(FrameLayoutsTest, FindJumpsToTheNextMatchAndCopyGivesTabSeparatedRows)
{
    OpenTable();
    CNotebookDBCPanel* page = DBC();
    wxCommandEvent find(wxEVT_MENU, wxID_FIND);
    page->ProcessWindowEvent(find);
    page->FindField()->ChangeValue(wxT("-1"));
    EXPECT_TRUE(page->FindNext(wxT("-1")));
    EXPECT_EQ(page->Grid()->GetGridCursorRow(), 2);
    EXPECT_EQ(page->Grid()->GetGridCursorCol(), 0);
    EXPECT_FALSE(page->FindNext(wxT("eleven")));
    EXPECT_EQ(prompt.messages.back(), "No cell holds \"eleven\".");

    page->Grid()->SelectRow(0);
    page->Grid()->SelectRow(2, true);
    EXPECT_EQ(page->CopySelection(), "10\t1\n-1\t10\n");
    if (wxTheClipboard->Open()) {
        wxTextDataObject text;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text)) {
            EXPECT_EQ(text.GetText(), wxT("10\t1\n-1\t10\n"));
        }
        wxTheClipboard->Close();
    }
}

TEST_F(FrameLayoutsTest, TheWdbPageShowsTheCacheVersionOfLaterClients)
{
    CWdbBuilder cache("WNDB", 12340, "enUS", 8, 1, 0x101);
    cache.Int(16685).Int(4).CString("Bel").Int(0).Int(0);
    prompt.files.push_back(work.Write("itemnamecache.wdb", cache.Bytes()));
    Command(CMainFrame::ID_MENU_PARSE_WDB);
    ASSERT_NE(WDB(), nullptr);
    EXPECT_EQ(WDB()->HeaderValue(4), wxT(""));
    EXPECT_EQ(WDB()->HeaderValue(5), wxT("257"));
}

} // namespace
