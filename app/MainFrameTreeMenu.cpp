// The tree's context menu: a folder or category node exports every entry
// below it; an entry exports, dumps or copies its name.
#include "MainFrame.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>

#include <memory>

#include "BatchWriter.h"
#include "UserPrompt.h"
#include "VellumObject.h"
#include "WxText.h"
#include "WxTreeControl.h"

namespace {

// The batch's steps as the prompt's progress.
class CProgressObserver : public CBatchWriter::Observer {
public:
    explicit CProgressObserver(CUserPrompt& prompt) : prompt(prompt) {}
    // The prompt's answer goes straight back to the batch. The total is left unused, as
    // BeginProgress has already been given the number of names.
    bool OnEntry(size_t index, size_t, const std::string& name) override { return prompt.StepProgress(index, name); }

private:
    CUserPrompt& prompt;
};

// At most a few names of a long list, then how many more.
std::string NameList(const std::vector<std::string>& names)
{
    // Thirteen names give ten lines and "... and 3 more"; ten give no tail. Each line starts with
    // a line break, so the list can follow directly on a heading.
    const size_t Shown = 10;
    std::string text;
    for (size_t i = 0; i < names.size() && i < Shown; ++i)
        text += "\n  " + names[i];
    if (names.size() > Shown)
        text += "\n  ... and " + std::to_string(names.size() - Shown) + " more";
    return text;
}

} // namespace

void CMainFrame::OnTreeItemMenu(wxTreeEvent& event)
{
    // PopupMenu does not take over the menu, so the unique_ptr has to free it after the call.
    std::unique_ptr<wxMenu> menu(CreateTreeMenu(event.GetItem()));
    if (menu)
        PopupMenu(menu.get());
    event.Skip();
}

// Notes the clicked node in menuItem, which the menu's command handlers read afterwards;
// currentItem stays as it is. The caller owns the menu. An invalid id gives null and leaves
// menuItem unchanged.
wxMenu* CMainFrame::CreateTreeMenu(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return nullptr;
    menuItem = CWxTreeControl::ToItem(item);
    auto* menu = new wxMenu;
    if (session.Tree().GetFileData(menuItem) != nullptr) {
        menu->Append(ID_MENU_ENTRY_EXPORT, wxT("Export..."), wxT("Export this file from the MPQ.."));
        menu->Append(ID_MENU_ENTRY_DUMP, wxT("Dump"), wxT("Show this file's data on the Data Dump page.."));
        menu->Append(ID_MENU_ENTRY_COPY_NAME, wxT("Copy Name"), wxT("Copy this file's name in the MPQ.."));
    } else {
        menu->Append(ID_MENU_EXPORT_FOLDER, wxT("Export Folder..."),
                     wxT("Export every file below this node into a folder.."));
    }
    return menu;
}

std::vector<std::string> CMainFrame::EntriesBelow(const wxTreeItemId& node) const
{
    // From the scan's index: a folder not yet opened has no items to walk.
    return session.Tree().NamesBelow(CWxTreeControl::ToItem(node));
}

// Runs in three steps: gather the names and the target folder, let CBatchWriter write the entries,
// then build one message from the summary. A node with nothing below it or a cancelled dialog ends
// it before the progress starts.
void CMainFrame::ExportFolder(const wxTreeItemId& node)
{
    const std::vector<std::string> names = EntriesBelow(node);
    if (names.empty()) {
        prompt->ShowMessage("There is no file below " + WxText::FromWx(treeCtrl->GetItemText(node)) + " to export.");
        return;
    }
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Export folder from MPQ...";
    std::string folder;
    if (!prompt->ChooseFolder(dialog, folder))
        return;

    // The same refusals as the command line's extract --all: a name that
    // would leave the folder is refused and the rest goes on. Each worker
    // but the first reads through an archive handle of its own.
    CProgressObserver observer(*prompt);
    CBatchWriter::Summary_t summary;
    prompt->BeginProgress("Export Folder", names.size());
    // Builds the function with which one worker writes an entry. That function returns an empty
    // string on success and otherwise the reason for the failure.
    const auto makerFor = [this](size_t worker) -> CBatchWriter::Make_t {
        std::shared_ptr<CVellumObject> own;
        if (worker > 0) {
            own = std::make_shared<CVellumObject>();
            if (own->Open(session.ReloadPath(), session.Options()) != 0)
                own.reset();
        }
        // A worker whose own handle failed to open gets null here, and its function then answers
        // each entry with a reason. The function holds own as well as from, because the raw
        // pointer alone would dangle once makerFor returned.
        CVellumObject* from = worker == 0 ? &session.Archive() : own.get();
        return [from, own](const std::string& entry, const std::string& path) {
            if (from == nullptr)
                return std::string("the archive cannot be opened again");
            return from->ExtractFileReplacing(entry, path) == 0 ? std::string()
                                                                : std::string("the entry cannot be read or written");
        };
    };
    const bool made =
        CBatchWriter::Run(names, folder, std::string(), makerFor, CBatchWriter::DefaultJobs(), &observer, summary);
    // Ended before the outcome is looked at, so the progress is closed on the failing path too.
    prompt->EndProgress();
    if (!made) {
        prompt->ShowMessage("Export data failed.\ncannot create the folder " + folder);
        return;
    }

    std::string text = "Exported " + std::to_string(summary.written) + " of " + std::to_string(summary.total) +
                       " files into " + folder + ".";
    // Counts what is left after the written, refused and failed ones: of 100 entries with 40
    // written, 2 refused and 3 failed, 55 were not exported.
    if (summary.cancelled)
        text += "\nCancelled: " + std::to_string(summary.total - summary.written - summary.refused.size() -
                                                 summary.failed.size()) + " files were not exported.";
    if (!summary.refused.empty())
        text += "\nRefused " + std::to_string(summary.refused.size()) +
                " (the name would leave the folder):" + NameList(summary.refused);
    if (!summary.failed.empty()) {
        std::vector<std::string> failed;
        for (const auto& [name, why] : summary.failed)
            failed.push_back(name + ": " + why);
        text += "\nFailed " + std::to_string(summary.failed.size()) + ":" + NameList(failed);
    }
    prompt->ShowMessage(text);
}

void CMainFrame::OnMenuExportFolder(wxCommandEvent& event)
{
    if (menuItem != 0)
        ExportFolder(CWxTreeControl::ToId(menuItem));
    event.Skip();
}

void CMainFrame::OnMenuEntryExport(wxCommandEvent& event)
{
    if (menuItem != 0)
        ExportItem(menuItem);
    event.Skip();
}

void CMainFrame::OnMenuEntryDump(wxCommandEvent& event)
{
    if (const MPQData::TFileData* record = session.Tree().GetFileData(menuItem)) {
        // The entry becomes the selection, then its bytes go on the page.
        const wxTreeItemId id = CWxTreeControl::ToId(menuItem);
        treeCtrl->SelectItem(id);
        currentItem = menuItem;
        ShowItemInfo(currentItem);
        // With page 1 in front, ShowItemInfo has already passed the entry to DumpItem. Otherwise
        // the page is changed without an event, so DumpItem has to be called here.
        if (book->GetSelection() != 1) {
            book->ChangeSelection(1);
            DumpItem(record);
        }
    }
    event.Skip();
}

void CMainFrame::OnMenuEntryCopyName(wxCommandEvent& event)
{
    const MPQData::TFileData* record = session.Tree().GetFileData(menuItem);
    // When the clipboard cannot be opened, nothing is copied and no message appears. A successful
    // open needs the Close below, or other programs may stay locked out.
    if (record != nullptr && wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(WxText::ToWx(record->name)));
        wxTheClipboard->Close();
    }
    event.Skip();
}
