// The commands that work on the archive as a whole: open, reload, tree style.
#include "MainFrame.h"

#include <wx/statusbr.h>

#include <memory>

#include "ArchScanAdapter.h"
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
    if (archiveObject.ArchiveName().empty())
        ShowOpenDialog();
    else
        LoadArchive(WxText::ToWx(archiveObject.ArchiveName()), Mask());
    event.Skip();
}

int CMainFrame::LoadArchive(const wxString& path, const wxString& mask)
{
    std::unique_ptr<CArchScanAdapter> adapter(new CArchScanAdapter(this));
    archiveObject.Open(WxText::FromWx(path));
    const int result = archiveObject.ScanFiles(adapter.get(), WxText::FromWx(mask));
    treeView->Flush();
    return result;
}

void CMainFrame::OnMenuTreeStyle(wxCommandEvent& event)
{
    const bool changed = treeObject.SetStyle(event.GetId() != ID_MENU_TREE_CATEGORY);
    if (changed && !archiveObject.ArchiveName().empty())
        LoadArchive(WxText::ToWx(archiveObject.ArchiveName()), Mask());
    event.Skip();
}

void CMainFrame::OnArchScanBegin(const std::string& archiveName)
{
    SetStatusText(wxT("0"), 1);
    treeObject.Begin(archiveName);
    sinceStatus.Start();
}

void CMainFrame::OnArchScanItem(const MPQData::TFileData& record, int ordinal)
{
    treeObject.Add(record, false);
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
    treeObject.End();
}
