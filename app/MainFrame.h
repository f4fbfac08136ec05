#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/stopwatch.h>

#include "ArchiveReceiver.h"
#include "ArchiveSession.h"
#include "DbdLibrary.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "MPQDataObject.h"
#include "FolderMemoryPrompt.h"
#include "ProgramFolders.h"
#include "RecentPlaces.h"
#include "ViewerRouter.h"

class CArchiveScan;
class wxBookCtrlEvent;
class wxKeyEvent;
class wxCloseEvent;
class wxMenu;
class wxMenuItem;
class wxComboBox;
class wxImageList;
class wxPanel;
class wxSplitterWindow;
class wxStaticLine;
class wxToolbook;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeItemId;
class CUserPrompt;
class CWxTreeControl;
class CDBCFieldDialog;

// The main window: the archive's file tree on the left, the book of viewer
// pages on the right, menus, toolbar with the filter, and a status bar. What
// is open and its tree are the archive session's; which page shows which
// entry is the viewer router's; the frame wires them to the toolkit.
class CMainFrame : public wxFrame, public CArchiveReceiver {
public:
    enum {
        ID_MENU_EXIT = 101,
        ID_MENU_ABOUT = 102,
        ID_MENU_PARSE_DBC = 103,
        ID_MENU_TREE_CATEGORY = 105,
        ID_MENU_TREE_DIRECTORY = 106,
        ID_MENU_LOAD_FIELD_CONFIG = 107,
        ID_MENU_PARSE_BLP = 108,
        ID_MENU_PARSE_WAVE = 109,
        ID_MENU_VIEW_FIELD_CONFIG = 110,
        ID_MENU_PARSE_WDB = 111,
        ID_MENU_DUMP_FILE = 112,
        ID_MENU_DBD_FOLDER = 113,
        ID_MENU_CLIENT_BUILD = 114,
        ID_MENU_FILTER_FOCUS = 115,
        ID_MENU_EXPORT_FOLDER = 116,   // the tree's context menu
        ID_MENU_ENTRY_EXPORT = 117,
        ID_MENU_ENTRY_DUMP = 118,
        ID_MENU_ENTRY_COPY_NAME = 119,
        ID_MENU_RECENT_FIRST = 121,   // File > 1..9, Ctrl+1..9
        ID_MENU_RECENT_LAST = 129,
        ID_MENU_OPEN_FOLDER = 131,
        ID_MENU_ADD_LIST_FILE = 132,
        ID_TOOL_OPEN = 201,
        ID_TOOL_RELOAD = 202,
        ID_TREE = 1101,
        ID_BOOK = 1102,
        ID_FILTER = 1103,
    };

    // Where the .dbd folder, the client build and the definition files
    // loaded from the Setting menu are remembered (wxConfig).
    static const char* const DbdFolderKey;
    static const char* const ClientBuildKey;
    static const char* const DefinitionFilesGroup;
    // Where the outside list files added are remembered (wxConfig group).
    static const char* const ListFilesKey;

    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~CMainFrame() override;

    virtual void OnMenuExit(wxCommandEvent& event);
    virtual void OnMenuAbout(wxCommandEvent& event);
    virtual void OnToolOpen(wxCommandEvent& event);
    virtual void OnToolReload(wxCommandEvent& event);
    virtual void OnTreeSelChanged(wxTreeEvent& event);
    virtual void OnTreeItemRightClick(wxTreeEvent& event);
    virtual void OnTreeItemMenu(wxTreeEvent& event);
    virtual void OnTreeItemActivated(wxTreeEvent& event);
    // A folder's items are made as it opens.
    void OnTreeItemExpanding(wxTreeEvent& event);
    // Esc cancels a scan under way.
    void OnCharHook(wxKeyEvent& event);
    virtual void OnBookPageChanged(wxBookCtrlEvent& event);
    virtual void OnExportButton(wxCommandEvent& event);
    virtual void OnBookPageChanging(wxBookCtrlEvent& event);
    virtual void OnMenuTreeStyle(wxCommandEvent& event);
    virtual void OnMenuParseDBC(wxCommandEvent& event);
    virtual void OnMenuParseBLP(wxCommandEvent& event);
    virtual void OnMenuParseWave(wxCommandEvent& event);
    virtual void OnMenuParseWDB(wxCommandEvent& event);
    virtual void OnMenuDumpFile(wxCommandEvent& event);
    virtual void OnMenuLoadFieldConfig(wxCommandEvent& event);
    virtual void OnMenuViewFieldConfig(wxCommandEvent& event);
    virtual void OnMenuDbdFolder(wxCommandEvent& event);
    virtual void OnMenuClientBuild(wxCommandEvent& event);
    virtual void OnMenuRecent(wxCommandEvent& event);
    virtual void OnMenuFilterFocus(wxCommandEvent& event);
    // Enter in the filter box, or one of its items chosen: a Reload.
    virtual void OnFilterApply(wxCommandEvent& event);
    virtual void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    virtual void OnMenuExportFolder(wxCommandEvent& event);
    virtual void OnMenuEntryExport(wxCommandEvent& event);
    virtual void OnMenuEntryDump(wxCommandEvent& event);
    virtual void OnMenuEntryCopyName(wxCommandEvent& event);
    virtual void OnMenuOpenFolder(wxCommandEvent& event);
    virtual void OnMenuAddListFile(wxCommandEvent& event);

    // Opens an archive, or a data folder as the merged view of its archives
    // (its first locale folder unless the folder dialog chose one), with
    // the list files added, and fills the tree. The open and scan run on a
    // thread while the window answers; -1 also when they were cancelled
    // (Esc, another open, closing the window).
    int LoadArchive(const wxString& path, const wxString& mask);
    // Whether an open and scan is under way.
    bool Scanning() const;
    // The filter's mask applied to the entries already scanned.
    void ApplyFilter();
    // Opens what is open again with the filter's mask, keeping the expanded
    // folders and the selection that the new tree still has.
    void Reload();
    // Open Data Folder...: the folder dialog, and which locale folder when
    // the folder holds several.
    void ShowOpenFolderDialog();
    const std::vector<std::string>& ListFiles() const { return session.Options().listFiles; }
    // Selects the open archive's entry of that name in the tree and opens
    // it as a double click would; -1, changing nothing, when no entry of the
    // tree has the name. Letter case and "/" for "\\" are forgiven when no
    // name matches exactly.
    int ShowEntry(const std::string& entryName);
    // Opens an archive, or a data folder, by its path: what the command
    // line, a drop on the window and File > 1..9 open.
    int OpenPath(const std::string& path);
    // A data folder as one merged view of its archives (its first locale
    // folder): where a dropped folder, File > 1..9 and the command line send
    // folders. A folder without archives is refused with the open's message.
    int OpenDataFolder(const std::string& folder);
    void RememberPlace(CRecentPlaces::Kind kind, const std::string& path);
    const CRecentPlaces& Recent() const { return recent; }
    // Window size and position, sash, tree style: written when the window
    // closes, read when it is made.
    void SaveWindowState();
    wxSplitterWindow* Splitter() const { return splitter; }

    // The command line after the program's name: ARCHIVE opens as the "Open"
    // tool would, and ENTRY after it is shown as by ShowEntry.
    void OpenCommandLine(const std::vector<std::string>& args);

    // The tree's context menu for the item (which its commands then act on):
    // "Export Folder..." on a folder or category node; Export, Dump and
    // Copy Name on an entry. The caller shows and deletes it.
    wxMenu* CreateTreeMenu(const wxTreeItemId& item);
    // Writes every entry below the node into a folder the user chooses,
    // keeping the entries' folders, with a cancellable progress and a summary.
    void ExportFolder(const wxTreeItemId& node);
    // The names of the entries at and below the node, in tree order.
    std::vector<std::string> EntriesBelow(const wxTreeItemId& node) const;

    // Selection, dump and export.
    void ShowItemInfo(TreeItem item);
    void DumpItem(const MPQData::TFileData* record);
    void ExportItem(TreeItem item);

    // Shows the item's entry in the page for its kind (the viewer router).
    int OpenItem(TreeItem item);

    // Scan and read reports.
    void OnArchScanBegin(const std::string& archiveName) override;
    void OnArchScanItem(const MPQData::TFileData& record, int ordinal) override;
    void OnArchScanEnd(int count) override;
    void OnFileReadBegin(const std::string& name) override;
    void OnFileReadData(const unsigned char* bytes, int length) override;
    void OnFileReadEnd() override;

    // The filter text, or "*.*" when it is empty.
    wxString Mask() const;

    // Messages, questions and file dialogs go through this; tests script it.
    void SetPrompt(CUserPrompt* userPrompt);
    CUserPrompt& Prompt() const { return *prompt; }

    // What is open and its tree; which page shows which entry.
    CArchiveSession& Session() { return session; }
    CViewerRouter& Viewers() { return viewers; }

    // The frame's own parts.
    wxTreeCtrl* TreeCtrl() const { return treeCtrl; }
    wxToolbook* Book() const { return book; }
    wxComboBox* FilterCombo() const { return filterCombo; }
    CMPQDBCFieldManager& Fields() { return fieldManager; }
    const LayoutSource_t& Layouts() const { return layoutSource; }
    CDBCFieldDialog* FieldDialog() const { return fieldDialog; }
    CProgramFolders& Folders() { return folders; }
    TreeItem CurrentItem() const { return currentItem; }

private:
    void CreateMenus();
    void CreateToolbar();
    void ShowOpenDialog();
    void WaitForScan(const CArchiveScan& job);
    // The tree of the entries last scanned that match the mask.
    int ShowTree(const wxString& mask);
    void InitDumpWriter();
    // Starts at 653 x 477 or at the smallest size that shows every control of
    // the "Information" page and every page's tool, whichever is larger, that
    // much wider again as the tree column needs (screen allowing), and keeps
    // the frame from shrinking below that smallest size.
    void FitToPages();
    // A window manager's frame, known only once the window is shown, takes
    // its room from inside the frame: the frame grows by the height the
    // "Information" page then lacks.
    void KeepInfoPageWhole();
    // The tree column's width that shows an entry name of 30 letters on the
    // first level below the root; the frame starts that much wider, screen
    // allowing, and a narrower frame takes it back before the pages'.
    int TreeColumnWidth() const;
    void KeepPagesWide();
    bool BelowSmallest(const wxSize& size) const;
    void OpenLooseFile(const char* message, const char* defaultFile, const char* wildcard,
                       int (CViewerRouter::*show)(const std::string&, const std::string&, bool), const char* failure);
    void LoadFieldDefinitions();
    void SaveDefinitionFiles();
    void RestoreWindowState();
    void LoadRecentPlaces();
    void SaveRecentPlaces();
    // File > 1..9 after the list has changed.
    void RebuildRecentMenu();
    void LoadLayoutSettings();
    void LoadListFileSettings();
    // The Information page's "Archive:" and "Overrides:" for an entry.
    void ShowItemOrigin(const MPQData::TFileData& record);
    // The selection's record leaves the "Information" page when the tree is rebuilt.
    void ForgetSelection();
    void DestroyFieldDialog();

    wxStaticLine* staticLine = nullptr;
    wxTreeCtrl* treeCtrl = nullptr;
    wxPanel* leftPanel = nullptr;
    wxToolbook* book = nullptr;
    wxPanel* rightPanel = nullptr;
    wxSplitterWindow* splitter = nullptr;
    wxComboBox* filterCombo = nullptr;
    wxImageList* imageList = nullptr;
    TreeItem currentItem = 0;
    bool wholeCheckPending = false;
    int pagesWidth = 0;   // the right pane's width in the smallest frame
    wxSize settledSize;   // the last size not below the smallest
    bool takenOver = false;   // below the smallest since then
    TreeItem menuItem = 0;   // the item the tree's context menu was opened on

    CProgramFolders folders;
    CArchiveSession session;
    CMPQDataObject dumpWriter;
    CMPQDBCFieldManager fieldManager;
    CDBCFieldDialog* fieldDialog = nullptr;
    CDbdLibrary dbdLibrary;
    LayoutSource_t layoutSource;
    CViewerRouter viewers{session, folders, fieldManager, layoutSource};

    std::unique_ptr<CWxTreeControl> treeView;
    wxStopWatch sinceStatus;
    std::shared_ptr<CArchiveScan> scan;                   // under way
    std::vector<std::shared_ptr<CArchiveScan>> retired;   // cancelled, their threads ending
    bool closeAfterScan = false;
    unsigned opens = 0;   // LoadArchive calls, so a replaced one knows it was
    static const long StatusIntervalMs = 200;
    std::unique_ptr<CUserPrompt> ownPrompt;
    // Every prompt, the tests' too, is seen through this one, which shows
    // each dialog in the folder last chosen in it.
    CFolderMemoryPrompt memoryPrompt{nullptr};
    CUserPrompt* prompt = nullptr;
    CRecentPlaces recent;
    wxMenu* fileMenu = nullptr;
    wxMenuItem* recentSeparator = nullptr;

    wxDECLARE_EVENT_TABLE();
};
