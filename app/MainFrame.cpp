#include "MainFrame.h"

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "NotebookDataPanel.h"
#include "PathDropTarget.h"
#include "ToolbarBitmaps.h"
#include "WxText.h"
#include "WxTreeControl.h"
#include "WxUserPrompt.h"

namespace {
const int StartWidth = 653;
const int StartHeight = 477;
// Where the sash is while the smallest frame is measured; the tree column
// gives up room down to here when the frame narrows.
const int MeasuredSash = 195;
} // namespace

const char* const CMainFrame::DbdFolderKey = "/Tables/DbdFolder";
const char* const CMainFrame::ClientBuildKey = "/Tables/ClientBuild";
const char* const CMainFrame::DefinitionFilesGroup = "/Tables/DefinitionFiles";
const char* const CMainFrame::ListFilesKey = "/Archives/ListFiles";

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_MENU(ID_MENU_EXIT, CMainFrame::OnMenuExit)
    EVT_MENU(ID_MENU_ABOUT, CMainFrame::OnMenuAbout)
    EVT_MENU(ID_TOOL_OPEN, CMainFrame::OnToolOpen)
    EVT_MENU(ID_TOOL_RELOAD, CMainFrame::OnToolReload)
    EVT_TREE_SEL_CHANGED(ID_TREE, CMainFrame::OnTreeSelChanged)
    EVT_TREE_ITEM_RIGHT_CLICK(ID_TREE, CMainFrame::OnTreeItemRightClick)
    EVT_TREE_ITEM_MENU(ID_TREE, CMainFrame::OnTreeItemMenu)
    EVT_TREE_ITEM_ACTIVATED(ID_TREE, CMainFrame::OnTreeItemActivated)
    EVT_TREE_ITEM_EXPANDING(ID_TREE, CMainFrame::OnTreeItemExpanding)
    EVT_CHAR_HOOK(CMainFrame::OnCharHook)
    EVT_BUTTON(301, CMainFrame::OnExportButton)
    EVT_TOOLBOOK_PAGE_CHANGED(ID_BOOK, CMainFrame::OnBookPageChanged)
    EVT_TOOLBOOK_PAGE_CHANGING(ID_BOOK, CMainFrame::OnBookPageChanging)
    EVT_MENU(ID_MENU_TREE_CATEGORY, CMainFrame::OnMenuTreeStyle)
    EVT_MENU(ID_MENU_TREE_DIRECTORY, CMainFrame::OnMenuTreeStyle)
    EVT_MENU(ID_MENU_PARSE_DBC, CMainFrame::OnMenuParseDBC)
    EVT_MENU(ID_MENU_PARSE_BLP, CMainFrame::OnMenuParseBLP)
    EVT_MENU(ID_MENU_PARSE_WAVE, CMainFrame::OnMenuParseWave)
    EVT_MENU(ID_MENU_PARSE_WDB, CMainFrame::OnMenuParseWDB)
    EVT_MENU(ID_MENU_DUMP_FILE, CMainFrame::OnMenuDumpFile)
    EVT_MENU(ID_MENU_LOAD_FIELD_CONFIG, CMainFrame::OnMenuLoadFieldConfig)
    EVT_MENU(ID_MENU_VIEW_FIELD_CONFIG, CMainFrame::OnMenuViewFieldConfig)
    EVT_MENU(ID_MENU_DBD_FOLDER, CMainFrame::OnMenuDbdFolder)
    EVT_MENU(ID_MENU_CLIENT_BUILD, CMainFrame::OnMenuClientBuild)
    EVT_MENU_RANGE(ID_MENU_RECENT_FIRST, ID_MENU_RECENT_LAST, CMainFrame::OnMenuRecent)
    EVT_MENU(ID_MENU_FILTER_FOCUS, CMainFrame::OnMenuFilterFocus)
    EVT_TEXT_ENTER(ID_FILTER, CMainFrame::OnFilterApply)
    EVT_COMBOBOX(ID_FILTER, CMainFrame::OnFilterApply)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_MENU(ID_MENU_EXPORT_FOLDER, CMainFrame::OnMenuExportFolder)
    EVT_MENU(ID_MENU_ENTRY_EXPORT, CMainFrame::OnMenuEntryExport)
    EVT_MENU(ID_MENU_ENTRY_DUMP, CMainFrame::OnMenuEntryDump)
    EVT_MENU(ID_MENU_ENTRY_COPY_NAME, CMainFrame::OnMenuEntryCopyName)
    EVT_MENU(ID_MENU_OPEN_FOLDER, CMainFrame::OnMenuOpenFolder)
    EVT_MENU(ID_MENU_ADD_LIST_FILE, CMainFrame::OnMenuAddListFile)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxT("frame"))
{
    ownPrompt.reset(new CWxUserPrompt(this));
    memoryPrompt.SetInner(ownPrompt.get());
    prompt = &memoryPrompt;

    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxNO_BORDER,
                                    wxT("splitter"));
    rightPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL,
                             wxT("panel"));
    staticLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                  wxT("staticLine"));
    leftPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL,
                            wxT("panel"));
    SetTitle(wxT("wxVellum(debug)"));
    SetSize(StartWidth, StartHeight);

    imageList = new wxImageList(16, 16, true, 1);
    imageList->Add(wxArtProvider::GetIcon(wxART_NEW, wxART_OTHER, wxSize(16, 16)));

    CreateMenus();
    CreateToolbar();

    CreateStatusBar(2, wxSTB_DEFAULT_STYLE, 0, wxT("status_line"));
    const int widths[2] = {-1, 100};
    SetStatusWidths(2, widths);
    SetStatusText(wxT("Hint"), 0);
    SetStatusText(wxT("FileNum"), 1);

    treeCtrl = new wxTreeCtrl(leftPanel, ID_TREE, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxRAISED_BORDER,
                              wxDefaultValidator, wxT("treeCtrl"));
    book = new wxToolbook(rightPanel, ID_BOOK, wxDefaultPosition, wxDefaultSize, wxBK_TOP, wxEmptyString);
    book->SetImageList(imageList);

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(staticLine, 0, wxEXPAND);
    frameSizer->Add(splitter, 1, wxEXPAND);
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    leftSizer->Add(treeCtrl, 1, wxEXPAND);
    leftPanel->SetSizer(leftSizer);
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    rightSizer->Add(book, 1, wxEXPAND);
    rightPanel->SetSizer(rightSizer);
    SetSizer(frameSizer);
    splitter->SplitVertically(leftPanel, rightPanel, MeasuredSash);
    splitter->SetMinimumPaneSize(100);
    Layout();
    Centre(wxBOTH);

    treeView.reset(new CWxTreeControl(treeCtrl));
    session.Tree().Attach(treeView.get());

    // The viewer book: "Information" is page 0 and "Data Dump" page 1 from
    // the start; the dump steps rely on that.
    viewers.Book().SetNotebook(book);
    viewers.SetPrompt(prompt);
    viewers.Book().ShowPanel(PT_INFO, true);
    viewers.Book().ShowPanel(PT_DATA, false);
    InitDumpWriter();
    FitToPages();
    LoadFieldDefinitions();
    LoadLayoutSettings();
    LoadRecentPlaces();
    RestoreWindowState();
    SetDropTarget(new CPathDropTarget(this));
    LoadListFileSettings();
}

void CMainFrame::FitToPages()
{
    // Every size inside the frame grows one for one with the frame's, so the
    // smallest frame that shows every control of the "Information" page is
    // the present one less what that page has to spare. Before the frame is
    // shown the book's tool bar has no height yet: its best height stands in
    // for the one it will get.
    CNotebookPanel* info = viewers.Book().GetPanel(PT_INFO);
    wxToolBarBase* tools = book->GetToolBar();
    if (info == nullptr || info->GetSizer() == nullptr || tools == nullptr)
        return;
    const wxSize page = info->GetSize() - wxSize(0, tools->GetBestSize().y - tools->GetSize().y);
    wxSize smallest = GetSize() - page + info->GetSizer()->GetMinSize();

    // Wide enough for the tools of all pages, so none hides behind the
    // overflow arrow once every page is there, when the screen has room.
    wxToolBar probe(rightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, tools->GetWindowStyleFlag());
    probe.Hide();
    size_t pageCount = 0;
    const CViewerRouter::Page_t* pages = CViewerRouter::Pages(pageCount);
    for (size_t i = 0; i < pageCount; ++i)
        probe.AddTool(wxID_ANY, WxText::ToWx(viewers.Title(pages[i].type)), imageList->GetBitmap(0));
    probe.Realize();
    const int allTools = GetSize().x - book->GetSize().x + probe.GetBestSize().x;
    if (allTools <= wxDisplay(0u).GetClientArea().GetWidth())
        smallest.x = std::max(smallest.x, allTools);

    SetMinSize(smallest);
    pagesWidth = smallest.x - (GetSize().x - rightPanel->GetSize().x);

    // The tree column's room comes on top of the pages', as far as the
    // screen allows, so the pages start no narrower than without it.
    const int width = std::max(smallest.x, StartWidth);
    const int display = wxDisplay::GetFromWindow(this);
    const int screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea().GetWidth();
    const int wider = std::max(width, std::min(width + TreeColumnWidth() - splitter->GetSashPosition(), screen));
    SetSize(wider, std::max(smallest.y, StartHeight));
    Layout();
    splitter->SetSashPosition(splitter->GetSashPosition() + wider - width);
    Centre(wxBOTH);
}

int CMainFrame::TreeColumnWidth() const
{
    // A name of 30 letters of the mean width of the font's letters, on the
    // first level below the root: after the root's indent and the first
    // level's, and the buttons' room; with a vertical scroll bar beside it,
    // as a full tree has, and without a sideways one (the tree wants a
    // little room after its widest name).
    const wxString letters = wxT("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int count = static_cast<int>(letters.length());
    const int name = (treeCtrl->GetTextExtent(letters).x * 30 + count - 1) / count;
    const int before = 2 * static_cast<int>(treeCtrl->GetIndent()) + static_cast<int>(treeCtrl->GetSpacing());
    const int after = treeCtrl->FromDIP(12);
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, treeCtrl);
    const int borders = splitter->GetSashPosition() - treeCtrl->GetClientSize().x;
    return before + name + after + bar + borders;
}

void CMainFrame::KeepPagesWide()
{
    // A narrower frame takes the width the pages need from the tree column
    // first, down to the column the smallest frame was measured with.
    const int lack = pagesWidth - rightPanel->GetSize().x;
    const int spare = splitter->GetSashPosition() - MeasuredSash;
    if (lack > 0 && spare > 0)
        splitter->SetSashPosition(splitter->GetSashPosition() - std::min(lack, spare));
}

void CMainFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();   // the toolkit lays the frame out
    // While a window manager takes the window over, the frame passes through
    // a size of a few pixels and comes back at its smallest: it gets back the
    // size it had (the first start's or the remembered one). Nothing is laid
    // out for real meanwhile.
    if (BelowSmallest(event.GetSize())) {
        takenOver = true;
        return;
    }
    if (takenOver) {
        takenOver = false;
        if (GetSize() != settledSize && !IsMaximized() && !IsFullScreen()) {
            CallAfter([this] { SetSize(settledSize); });
            return;
        }
    }
    settledSize = GetSize();
    // Checked once the layout that follows has run.
    if (!wholeCheckPending) {
        wholeCheckPending = true;
        CallAfter([this] {
            wholeCheckPending = false;
            if (BelowSmallest(GetSize()))
                return;
            KeepPagesWide();
            KeepInfoPageWhole();
        });
    }
}

bool CMainFrame::BelowSmallest(const wxSize& size) const
{
    const wxSize smallest = GetMinSize();
    return size.x < smallest.x || size.y < smallest.y;
}

void CMainFrame::KeepInfoPageWhole()
{
    CNotebookPanel* info = viewers.Book().GetPanel(PT_INFO);
    if (info == nullptr || info->GetSizer() == nullptr || !IsShown() || IsMaximized() || IsFullScreen())
        return;
    // The frame's title bar takes height only; widths the user chose (the
    // sash) stay as they are.
    const int lack = info->GetSizer()->GetMinSize().y - info->GetSize().y;
    if (lack <= 0)
        return;
    SetMinSize(GetMinSize() + wxSize(0, lack));
    SetSize(GetSize() + wxSize(0, lack));
}

CMainFrame::~CMainFrame()
{
    DestroyFieldDialog();
    // A page may still hold its file; on this system it can go all the same,
    // and the page's own removal later finds nothing to do.
    folders.RemoveCacheFiles();
    // The book may still refer to the list while it is destroyed with the
    // frame's children, so it goes after them.
    book->SetImageList(nullptr);
    delete imageList;
}

void CMainFrame::CreateMenus()
{
    auto* file = new wxMenu;
    file->Append(ID_TOOL_OPEN, wxT("&Open...\tCtrl+O"), wxT("Open a MPQ file.."));
    file->Append(ID_MENU_OPEN_FOLDER, wxT("Open Data Folder..."),
                 wxT("Open every archive of a game client's data folder as one tree..."));
    file->Append(ID_TOOL_RELOAD, wxT("&Reload\tF5"), wxT("Reload the MPQ file.."));
    file->Append(ID_MENU_ADD_LIST_FILE, wxT("Add List File..."), wxT("Add names from an outside list file..."));
    file->AppendSeparator();
    // File > 1..9 go here, above "Exit".
    file->Append(ID_MENU_EXIT, wxT("E&xit\tCtrl+Q"), wxT("Exit Vellum program..."));
    fileMenu = file;

    auto* view = new wxMenu;
    view->AppendRadioItem(ID_MENU_TREE_DIRECTORY, wxT("Tree Style:&Directory"),
                          wxT("Use directory style to display the tree.."));
    view->AppendRadioItem(ID_MENU_TREE_CATEGORY, wxT("Tree Style:&Category"),
                          wxT("Use category style to display the tree.."));
    view->AppendSeparator();
    view->Append(ID_MENU_FILTER_FOCUS, wxT("&Filter\tCtrl+L"), wxT("Type a file-name filter for the tree.."));

    auto* parse = new wxMenu;
    parse->Append(ID_MENU_PARSE_DBC, wxT("Parse &DBC.."), wxT("Parse DBC file..."));
    parse->Append(ID_MENU_PARSE_BLP, wxT("Parse &BLP.."), wxT("Parse BLP file..."));
    parse->Append(ID_MENU_PARSE_WAVE, wxT("Parse &Wave.."), wxT("Parse Wave/MP3 file..."));
    parse->Append(ID_MENU_PARSE_WDB, wxT("Parse WDB.."), wxT("Parse extern WDB file..."));
    parse->AppendSeparator();
    parse->Append(ID_MENU_DUMP_FILE, wxT("Dump File.."), wxT("Dump file data..."));

    auto* setting = new wxMenu;
    setting->Append(ID_MENU_LOAD_FIELD_CONFIG, wxT("&Load DBC/WDB Configuration.."),
                    wxT("Load DBC/WDB field configuration file..."));
    setting->AppendSeparator();
    setting->Append(ID_MENU_VIEW_FIELD_CONFIG, wxT("&View DBC/WDB Configuration.."),
                    wxT("View DBC/WDB field configuration info..."));
    setting->AppendSeparator();
    setting->Append(ID_MENU_DBD_FOLDER, wxT("DBD Folder..."),
                    wxT("Lay out DBC tables without a definition from a folder of .dbd files..."));
    setting->Append(ID_MENU_CLIENT_BUILD, wxT("Client Build..."),
                    wxT("The client build the DBC tables come from..."));

    auto* help = new wxMenu;
    help->Append(ID_MENU_ABOUT, wxT("&About"), wxT("About this program.."));

    auto* bar = new wxMenuBar;
    bar->Append(file, wxT("&File"));
    bar->Append(view, wxT("&View"));
    bar->Append(parse, wxT("&Parse"));
    bar->Append(setting, wxT("&Setting"));
    bar->Append(help, wxT("&Help"));
    SetMenuBar(bar);
}

void CMainFrame::CreateToolbar()
{
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE | wxTB_TEXT, wxID_ANY,
                                       wxT("toolbar"));
    const wxBitmap open = ToolbarBitmaps::Open();
    const wxBitmap reload = ToolbarBitmaps::Reload();
    toolbar->SetToolBitmapSize(open.GetSize());
    toolbar->AddTool(ID_TOOL_OPEN, wxT("Open"), open, wxNullBitmap, wxITEM_NORMAL, wxT("Open file.."),
                     wxT("Open a MPQ file.."));
    toolbar->AddSeparator();
    toolbar->AddTool(ID_TOOL_RELOAD, wxT("Reload"), reload, wxNullBitmap, wxITEM_NORMAL, wxT("Reload the file.."),
                     wxT("Reload the MPQ file.."));
    toolbar->AddSeparator();
    toolbar->AddControl(new wxStaticText(toolbar, wxID_ANY, wxT("Filter : "), wxDefaultPosition, wxDefaultSize,
                                         wxALIGN_RIGHT, wxT("staticText")));
    const wxString items[] = {wxT("*.*"), wxT("*.blp"), wxT("*.dbc"), wxT("*.wav"), wxT("*.mp3"), wxT("*.m2")};
    filterCombo = new wxComboBox(toolbar, ID_FILTER, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 WXSIZEOF(items), items, wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator,
                                 wxT("comboBox"));
    // Room for a mask such as "Interface\\Icons\\*.blp" (20 wide letters).
    filterCombo->SetMinSize(filterCombo->GetSizeFromTextSize(filterCombo->GetTextExtent(wxString(wxT('W'), 20)).x));
    filterCombo->SetSize(filterCombo->GetMinSize());
    toolbar->AddControl(filterCombo);
    toolbar->Realize();
}

void CMainFrame::SetPrompt(CUserPrompt* userPrompt)
{
    memoryPrompt.SetInner(userPrompt ? userPrompt : ownPrompt.get());
    prompt = &memoryPrompt;
    viewers.SetPrompt(prompt);
}

wxString CMainFrame::Mask() const
{
    const wxString text = filterCombo->GetValue();
    return text.empty() ? wxString(wxT("*.*")) : text;
}

void CMainFrame::OnMenuExit(wxCommandEvent& event)
{
    Close(false);
    event.Skip();
}

void CMainFrame::OnMenuAbout(wxCommandEvent& event)
{
    wxMessageBox(wxT("Vellum - a viewer for the MPQ archives of a game client.\n"
                     "Written by the Vellum team."),
                 wxT("Vellum(Develop version)"), wxOK | wxCENTRE);
    event.Skip();
}

void CMainFrame::OnTreeItemRightClick(wxTreeEvent& event)
{
    event.Skip();
}


void CMainFrame::OnBookPageChanging(wxBookCtrlEvent& event)
{
    event.Skip();
}
