// The commands that work on the archive as a whole: open, reload, tree style.
#include "MainFrame.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ArchiveScan.h"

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
    // Opening something else cancels a scan still under way.
    if (scan)
        scan->Cancel();
    retired.erase(std::remove_if(retired.begin(), retired.end(), [](const auto& old) { return old->Done(); }),
                  retired.end());
    auto job = std::make_shared<CArchiveScan>(WxText::FromWx(path), session.Options());
    scan = job;
    const unsigned opened = ++opens;
    const wxString shownStatus[2] = {GetStatusBar()->GetStatusText(0), GetStatusBar()->GetStatusText(1)};
    job->Start([] { wxWakeUpIdle(); });
    WaitForScan(*job);
    if (scan == job)
        scan.reset();
    if (job->Cancelled()) {
        // The thread may still be opening the archives; it ends on its own.
        retired.push_back(job);
        if (opened != opens)
            return -1;   // another open took its place and has said how it went
        SetStatusText(wxT("Open cancelled."), 0);
        SetStatusText(shownStatus[1], 1);
        if (closeAfterScan)
            CallAfter([this] { Close(); });
        return -1;
    }
    if (job->Result() != 0) {
        // The status bar speaks of the tree still shown again.
        SetStatusText(shownStatus[0], 0);
        SetStatusText(shownStatus[1], 1);
    }
    if (job->Result() != 0) {
        // What was open stays open, and so do its tree and pages.
        prompt->ShowMessage("Open archive failed.\n" + job->Error());
        return -1;
    }
    // A folder that opens (the merged view of a data folder) is remembered
    // as one, so File > 1..9 opens it as a folder again.
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(WxText::FromWx(path), ec);
    RememberPlace(folder ? CRecentPlaces::RP_FOLDER : CRecentPlaces::RP_ARCHIVE, WxText::FromWx(path));
    session.Adopt(job->TakeArchive(), job->TakeIndex());
    return ShowTree(mask);
}

void CMainFrame::WaitForScan(const CArchiveScan& job)
{
    // The window goes on answering (paints, Esc, another open, closing)
    // while the scan's thread works; the status bar follows its count.
    SetStatusText(wxT("Scanning ") + WxText::ToWx(job.Path()) + wxT(" ... (Esc cancels)"), 0);
    SetStatusText(wxT("0"), 1);
    // Without a running loop (a test, a command line start) one is made
    // active for the wait.
    wxGUIEventLoop own;
    std::optional<wxEventLoopActivator> activate;
    if (wxEventLoopBase::GetActive() == nullptr)
        activate.emplace(&own);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    wxStopWatch since;
    while (!job.Done() && !job.Cancelled()) {
        loop->DispatchTimeout(StatusIntervalMs);
        // Work handed over with CallAfter waits for an idle time otherwise.
        if (wxTheApp != nullptr)
            wxTheApp->ProcessPendingEvents();
        if (since.Time() >= StatusIntervalMs) {
            SetStatusText(wxString::Format(wxT("%zu"), job.Count()), 1);
            since.Start();
        }
    }
}

int CMainFrame::ShowTree(const wxString& mask)
{
    ForgetSelection();
    const int result = session.Show(WxText::FromWx(mask));
    treeView->Flush();
    // The tree lays its items out when the window is next idle; after a wait
    // on a scan nothing else may come to make it so (the tree stayed blank
    // until the mouse moved).
    wxWakeUpIdle();
    SetStatusText(wxT("Scan over."), 0);
    SetStatusText(wxString::Format(wxT("%zu"), session.Tree().RecordCount()), 1);
    return result;
}

void CMainFrame::ApplyFilter()
{
    if (!session.Tree().Index()) {
        Reload();
        return;
    }
    CTreeState state;
    state.Remember(*treeCtrl);
    ShowTree(Mask());
    state.Restore(*treeCtrl);
}

void CMainFrame::OnTreeItemExpanding(wxTreeEvent& event)
{
    session.Tree().Fill(CWxTreeControl::ToItem(event.GetItem()));
    event.Skip();
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    if (scan && event.GetKeyCode() == WXK_ESCAPE) {
        scan->Cancel();
        return;
    }
    event.Skip();
}

bool CMainFrame::Scanning() const
{
    return scan != nullptr;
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
    // The entries are known: the other style is made from them.
    if (session.SetTreeStyle(event.GetId() != ID_MENU_TREE_CATEGORY))
        ShowTree(Mask());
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
