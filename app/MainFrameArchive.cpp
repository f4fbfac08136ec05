// The commands that work on the archive as a whole: open, reload, tree style.
#include "MainFrame.h"

#include <wx/statusbr.h>

#include <filesystem>

#include "NotebookInfoPanel.h"
#include "TreeState.h"
#include "UserPrompt.h"
#include "WxText.h"
#include "WxTreeControl.h"

void CMainFrame::ShowOpenDialog()
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Open MPQ File..";
    dialog.defaultFile = "*.mpq";
    dialog.wildcard = "Configration Files (*.mpq)|*.mpq|All Files (*.*)|*.*";
    std::string path;
    if (prompt->ChooseOpenFile(dialog, path))
        LoadArchive(WxText::ToWx(path), Mask());
}

void CMainFrame::OnToolOpen(wxCommandEvent& event)
{
    ShowOpenDialog();
    event.Skip();
}

void CMainFrame::OnToolReload(wxCommandEvent& event)
{
    if (session.ReloadPath().empty())
        ShowOpenDialog();
    else
        Reload();
    event.Skip();
}

void CMainFrame::Reload()
{
    CTreeState state;
    state.Remember(*treeCtrl);
    LoadArchive(WxText::ToWx(session.ReloadPath()), Mask());
    state.Restore(*treeCtrl);
}

int CMainFrame::LoadArchive(const wxString& path, const wxString& mask)
{
    if (session.Open(WxText::FromWx(path)) != 0) {
        // What was open stays open, and so do its tree and pages.
        prompt->ShowMessage("Open archive failed.\n" + session.Archive().OpenError());
        return -1;
    }
    // A folder that opens (the merged view of a data folder) is remembered
    // as one, so File > 1..9 opens it as a folder again.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(WxText::FromWx(path), ec);
    RememberPlace(folder ? CRecentPlaces::RP_FOLDER : CRecentPlaces::RP_ARCHIVE, WxText::FromWx(path));
    const int result = session.Scan(this, WxText::FromWx(mask));
    treeView->Flush();
    return result;
}

void CMainFrame::ForgetSelection()
{
    // Tree items are made anew by every fill: an old one may name another entry.
    currentItem = 0;
    if (auto* info = static_cast<CNotebookInfoPanel*>(viewers.Book().GetPanel(PT_INFO)))
        info->Clear();
}

void CMainFrame::OnMenuTreeStyle(wxCommandEvent& event)
{
    if (session.SetTreeStyle(event.GetId() != ID_MENU_TREE_CATEGORY))
        LoadArchive(WxText::ToWx(session.ReloadPath()), Mask());
    event.Skip();
}

void CMainFrame::OnArchScanBegin(const std::string& archiveName)
{
    ForgetSelection();
    SetStatusText(wxT("0"), 1);
    session.Tree().Begin(archiveName);
    sinceStatus.Start();
}

void CMainFrame::OnArchScanItem(const MPQData::TFileData& record, int ordinal)
{
    session.Tree().Add(record, false);
    // The status bar repaints itself at every change; during a scan it
    // follows a few times a second, which is all the eye can take in.
    if (sinceStatus.Time() >= StatusIntervalMs) {
        SetStatusText(WxText::ToWx(record.name), 0);
        SetStatusText(wxString::Format(wxT("%d"), ordinal), 1);
        sinceStatus.Start();
    }
}

void CMainFrame::OnArchScanEnd(int count)
{
    SetStatusText(wxT("Scan over."), 0);
    SetStatusText(wxString::Format(wxT("%d"), count), 1);
    session.Tree().End();
}
