// What the window remembers between runs (size and position, sash, tree
// style, the places opened last) and the ways places come in: the command
// line, a drop, File > 1..9. The folders of the dialogs are remembered by
// CFolderMemoryPrompt.
#include "MainFrame.h"

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include <algorithm>
#include <filesystem>

#include "ArchiveScan.h"
#include "UserPrompt.h"
#include "WxText.h"

namespace {
const wxChar* const RecentGroup = wxT("/Recent");
const wxChar* const WindowX = wxT("/Window/X");
const wxChar* const WindowY = wxT("/Window/Y");
const wxChar* const WindowWidth = wxT("/Window/Width");
const wxChar* const WindowHeight = wxT("/Window/Height");
const wxChar* const WindowMaximized = wxT("/Window/Maximized");
const wxChar* const WindowSash = wxT("/Window/Sash");
const wxChar* const TreeStyleKey = wxT("/View/TreeStyle");
} // namespace

int CMainFrame::OpenPath(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return OpenDataFolder(path);
    return LoadArchive(WxText::ToWx(path), Mask());
}

int CMainFrame::OpenDataFolder(const std::string& folder)
{
    // Dropped, recent or named on the command line: no dialog asks for the
    // locale folder, so the first in byte order is loaded.
    session.Options().locale.clear();
    return LoadArchive(WxText::ToWx(folder), Mask());
}

void CMainFrame::OpenCommandLine(const std::vector<std::string>& args)
{
    if (!args.empty() && OpenPath(args[0]) == 0 && args.size() > 1)
        ShowEntry(args[1]);
}

void CMainFrame::RememberPlace(CRecentPlaces::Kind kind, const std::string& path)
{
    recent.Add(kind, path);
    SaveRecentPlaces();
    RebuildRecentMenu();
}

void CMainFrame::LoadRecentPlaces()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    std::vector<std::string> lines;
    wxString line;
    for (size_t i = 1; i <= CRecentPlaces::Capacity; ++i)
        if (config->Read(wxString::Format(wxT("%s/Place%zu"), RecentGroup, i), &line))
            lines.push_back(WxText::FromWx(line));
    recent.FromLines(lines);
    RebuildRecentMenu();
}

void CMainFrame::SaveRecentPlaces()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    config->DeleteGroup(RecentGroup);
    size_t i = 0;
    for (const std::string& line : recent.ToLines())
        config->Write(wxString::Format(wxT("%s/Place%zu"), RecentGroup, ++i), WxText::ToWx(line));
    config->Flush();
}

void CMainFrame::RebuildRecentMenu()
{
    for (int id = ID_MENU_RECENT_FIRST; id <= ID_MENU_RECENT_LAST; ++id)
        if (fileMenu->FindItem(id) != nullptr)
            fileMenu->Destroy(id);
    if (recentSeparator != nullptr) {
        fileMenu->Destroy(recentSeparator);
        recentSeparator = nullptr;
    }
    size_t at = 0;
    fileMenu->FindChildItem(ID_MENU_EXIT, &at);
    int number = 1;
    for (const CRecentPlaces::Place_t& place : recent.Places()) {
        wxString shown = WxText::ToWx(place.path + (place.kind == CRecentPlaces::RP_FOLDER ? "/" : ""));
        shown.Replace(wxT("&"), wxT("&&"));
        fileMenu->Insert(at++, ID_MENU_RECENT_FIRST + number - 1,
                         wxString::Format(wxT("&%d %s\tCtrl+%d"), number, shown, number),
                         place.kind == CRecentPlaces::RP_FOLDER ? wxT("Open this data folder again..")
                                                                 : wxT("Open this MPQ file again.."));
        ++number;
    }
    if (number > 1)
        recentSeparator = fileMenu->InsertSeparator(at);
}

void CMainFrame::OnMenuRecent(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_MENU_RECENT_FIRST);
    if (index < recent.Places().size()) {
        const CRecentPlaces::Place_t place = recent.Places()[index];
        std::error_code ec;
        if (!std::filesystem::exists(place.path, ec)) {
            prompt->ShowMessage("Open archive failed.\n" + place.path + " is no longer there.");
            recent.Remove(place.path);
            SaveRecentPlaces();
            RebuildRecentMenu();
        } else {
            OpenPath(place.path);
        }
    }
    event.Skip();
}

void CMainFrame::OnMenuFilterFocus(wxCommandEvent& event)
{
    filterCombo->SetFocus();
    filterCombo->SelectAll();
    event.Skip();
}

void CMainFrame::OnFilterApply(wxCommandEvent& event)
{
    // With nothing open there is nothing to filter; Reload's open dialog
    // would surprise someone typing a mask.
    if (!session.ReloadPath().empty())
        ApplyFilter();
    event.Skip();
}

void CMainFrame::RestoreWindowState()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    long width = 0, height = 0, x = 0, y = 0, sash = 0;
    if (config->Read(WindowWidth, &width) && config->Read(WindowHeight, &height))
        SetSize(std::max<long>(width, GetMinSize().x), std::max<long>(height, GetMinSize().y));
    // A position on a screen that has gone would hide the window.
    if (config->Read(WindowX, &x) && config->Read(WindowY, &y) &&
        wxDisplay::GetFromPoint(wxPoint(x + 40, y + 20)) != wxNOT_FOUND)
        Move(x, y);
    if (config->ReadBool(WindowMaximized, false))
        Maximize(true);
    if (config->Read(WindowSash, &sash) && sash > 0)
        splitter->SetSashPosition(sash);
    if (config->Read(TreeStyleKey, wxT("Directory")) == wxT("Category")) {
        session.Tree().SetStyle(false);
        GetMenuBar()->Check(ID_MENU_TREE_CATEGORY, true);
    }
}

void CMainFrame::SaveWindowState()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    // A maximized or minimized window keeps the size it had before.
    if (!IsMaximized() && !IsIconized()) {
        config->Write(WindowX, static_cast<long>(GetPosition().x));
        config->Write(WindowY, static_cast<long>(GetPosition().y));
        config->Write(WindowWidth, static_cast<long>(GetSize().x));
        config->Write(WindowHeight, static_cast<long>(GetSize().y));
    }
    config->Write(WindowMaximized, IsMaximized());
    config->Write(WindowSash, static_cast<long>(splitter->GetSashPosition()));
    config->Write(TreeStyleKey, GetMenuBar()->IsChecked(ID_MENU_TREE_CATEGORY) ? wxT("Category") : wxT("Directory"));
    config->Flush();
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (scan && event.CanVeto()) {
        // The scan's wait is still on the stack: it closes the window once over.
        scan->Cancel();
        closeAfterScan = true;
        event.Veto();
        return;
    }
    SaveWindowState();
    event.Skip();   // the toolkit's own handler destroys the window
}
