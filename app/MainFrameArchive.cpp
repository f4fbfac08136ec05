// The commands that work on the archive as a whole: open, reload, tree style.
#include "MainFrame.h"

#include <wx/statusbr.h>

#include <memory>

#include "ArchScanAdapter.h"
#include "UserPrompt.h"
#include "WxText.h"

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
    return archiveObject.ScanFiles(adapter.get(), WxText::FromWx(mask));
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
}

void CMainFrame::OnArchScanItem(const MPQData::TFileData& record, int ordinal)
{
    SetStatusText(WxText::ToWx(record.name), 0);
    treeObject.Add(record, false);
    SetStatusText(wxString::Format(wxT("%d"), ordinal), 1);
}

void CMainFrame::OnArchScanEnd(int count)
{
    SetStatusText(wxT("Scan over."), 0);
    SetStatusText(wxString::Format(wxT("%d"), count), 1);
    treeObject.End();
}
