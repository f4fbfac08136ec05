// The loose-file commands of the Parse menu and a double click in the tree:
// the viewer router shows the file in the page for its kind.
#include "MainFrame.h"

#include <wx/treectrl.h>

#include "UserPrompt.h"
#include "WxTreeControl.h"

void CMainFrame::OnTreeItemActivated(wxTreeEvent& event)
{
    // Opening also moves currentItem, so a later export or dump acts on the activated item.
    currentItem = CWxTreeControl::ToItem(event.GetItem());
    OpenItem(currentItem);
    event.Skip();
}

// Gives -1 for an item without an entry, such as a folder; a double click ignores that, while
// ShowEntry hands it to its caller. A kind without a viewer gives 0, as the router does nothing
// for it.
int CMainFrame::OpenItem(TreeItem item)
{
    const MPQData::TFileData* record = session.Entry(item);
    if (record == nullptr)
        return -1;
    return viewers.Open(*record);
}

// Loose files from disk: a dialog, then the viewer; a message when it fails.
void CMainFrame::OpenLooseFile(const char* message, const char* defaultFile, const char* wildcard,
                               int (CViewerRouter::*show)(const std::string&, const std::string&, bool),
                               const char* failure)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = message;
    dialog.defaultFile = defaultFile;
    dialog.wildcard = wildcard;
    std::string path;
    // The path serves as both title and file, and false tells the viewer not to delete the user's
    // file. A cancelled dialog ends the condition early, so no message follows. On failure the
    // router's reason, if it has one, goes on a second line.
    if (prompt->ChooseOpenFile(dialog, path) && (viewers.*show)(path, path, false) != 0)
        prompt->ShowMessage(viewers.LastError().empty() ? std::string(failure)
                                                        : failure + std::string("\n") + viewers.LastError());
}

void CMainFrame::OnMenuParseDBC(wxCommandEvent& event)
{
    OpenLooseFile("Open DBC file...", "*.dbc", "DBC Files (*.dbc)|*.dbc|All Files (*.*)|*.*",
                  &CViewerRouter::ShowDBCFile, "Parse DBC file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseWDB(wxCommandEvent& event)
{
    // Goes through ShowWDBFileAs because ShowWDBFile takes one argument and so does not fit the
    // member pointer OpenLooseFile expects.
    OpenLooseFile("Open WDB file...", "*.wdb", "WDB Files (*.wdb)|*.wdb|All Files (*.*)|*.*",
                  &CViewerRouter::ShowWDBFileAs, "Parse WDB file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseBLP(wxCommandEvent& event)
{
    OpenLooseFile("Open BLP file...", "*.blp", "BLP Files (*.blp)|*.blp|All Files (*.*)|*.*",
                  &CViewerRouter::ShowBLPFile, "Parse BLP file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseWave(wxCommandEvent& event)
{
    OpenLooseFile("Open Wave file...", "*.wav;*.mp3",
                  "Wave Files (*.wav;*.mp3)|*.wav;*.mp3|All Files (*.*)|*.*",
                  &CViewerRouter::ShowWaveFile, "Parse Wave file failed.");
    event.Skip();
}
