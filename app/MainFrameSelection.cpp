// Moving through the tree: the record on the "Information" page, the bytes on
// the "Data Dump" page, exporting an entry, and dumping any file from disk.
#include "MainFrame.h"

#include <wx/toolbook.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "FileReadAdapter.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"
#include "PathGuard.h"
#include "UserPrompt.h"
#include "WxText.h"
#include "WxTreeControl.h"

namespace {
// Compared with a strict greater-than in DumpItem: an entry of 65535 bytes is dumped at once, one
// of 65536 asks first.
const uint32_t LargestUnaskedDump = 65535;
const int DumpFileBlock = 2048;
} // namespace

void CMainFrame::InitDumpWriter()
{
    dumpWriter.SetPanel(static_cast<CNotebookDataPanel*>(viewers.Book().GetPanel(PT_DATA)));
}

// Besides showing the record, remembers the item: the export button and a later switch to the dump
// page act on currentItem, not on the control's selection.
void CMainFrame::OnTreeSelChanged(wxTreeEvent& event)
{
    currentItem = CWxTreeControl::ToItem(event.GetItem());
    ShowItemInfo(currentItem);
    event.Skip();
}

namespace {

// Case and separators as the archive itself ignores them.
std::string Loose(const std::string& name)
{
    std::string loose = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be. For example, World/Maps/A.wdt becomes world\maps\a.wdt.
    for (char& c : loose)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return loose;
}

} // namespace

// Tries the name exactly first, so that of two entries differing in case the one spelled out wins,
// and falls back to the loose comparison after that. Gives -1 when neither finds an item,
// otherwise the result of OpenItem.
int CMainFrame::ShowEntry(const std::string& entryName)
{
    const std::string loose = Loose(entryName);
    TreeItem item = session.Tree().Reveal([&](std::string_view name) { return name == entryName; });
    if (item == 0)
        item = session.Tree().Reveal([&](std::string_view name) { return Loose(std::string(name)) == loose; });
    if (item == 0)
        return -1;
    treeView->Flush();
    const wxTreeItemId found = CWxTreeControl::ToId(item);
    treeCtrl->EnsureVisible(found);
    treeCtrl->SelectItem(found);
    // Done here too, since selecting an item that is already selected may send no event. If the
    // event did come, DumpItem stops at a file that is already on its page.
    currentItem = item;
    ShowItemInfo(currentItem);
    return OpenItem(currentItem);
}

void CMainFrame::ShowItemInfo(TreeItem item)
{
    const MPQData::TFileData* record = session.Tree().GetFileData(item);
    auto* info = static_cast<CNotebookInfoPanel*>(viewers.Book().GetPanel(PT_INFO));
    if (info == nullptr)
        return;
    info->ShowInfo(record);
    if (record != nullptr)
        ShowItemOrigin(*record);
    // The bytes are read here only while the dump page, number 1, is in front; otherwise
    // OnBookPageChanged does it when the user turns to that page.
    if (book->GetSelection() == 1)
        DumpItem(record);
}

void CMainFrame::OnBookPageChanged(wxBookCtrlEvent& event)
{
    if (currentItem != 0 && book->GetSelection() == 1)
        DumpItem(session.Tree().GetFileData(currentItem));
    event.Skip();
}

void CMainFrame::DumpItem(const MPQData::TFileData* record)
{
    if (record == nullptr)
        return;
    auto* data = static_cast<CNotebookDataPanel*>(viewers.Book().GetPanel(PT_DATA));
    if (data == nullptr)
        return;
    if (data->IsCurrentFile(WxText::ToWx(record->name)))
        return;
    if (record->size > LargestUnaskedDump &&
        !prompt->AskYesNo("Comfirm", "Data size MORE than 64kb, sure to view ?")) {
        // A refusal goes back to page 0, so that moving on through the tree does not ask again at
        // the next large entry.
        book->SetSelection(0);
        return;
    }
    std::unique_ptr<CFileReadAdapter> adapter(new CFileReadAdapter(this));
    if (session.Archive().ReadFile(adapter.get(), record->name) != 0)
        prompt->ShowMessage("Dump data failed.\n" + session.Archive().ReadError());
}

void CMainFrame::OnFileReadBegin(const std::string& name)
{
    dumpWriter.Begin(name);
}

void CMainFrame::OnFileReadData(const unsigned char* bytes, int length)
{
    dumpWriter.Append(bytes, length);
}

void CMainFrame::OnFileReadEnd()
{
    dumpWriter.End();
}

void CMainFrame::OnMenuDumpFile(wxCommandEvent& event)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Open file...";
    dialog.defaultFile = "*.*";
    dialog.wildcard = "All Files (*.*)|*.*";
    std::string path;
    if (prompt->ChooseOpenFile(dialog, path)) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            prompt->ShowMessage("Open file failed.");
        } else {
            // Brought to the front without the page-changed event, which
            // would dump (and ask about) the tree's entry first.
            book->ChangeSelection(1);
            // A file from disk goes through the same kind of adapter as an entry's data, so the
            // calls must keep the order begin, blocks, end.
            std::unique_ptr<CFileReadAdapter> adapter(new CFileReadAdapter(this));
            adapter->OnBegin(path);
            unsigned char block[DumpFileBlock];
            size_t read = 0;
            // fread tells how many bytes it got: a file of 5000 bytes arrives as 2048, 2048 and
            // 904, and an empty file as a begin and an end with no block between.
            while ((read = std::fread(block, 1, sizeof(block), file)) > 0)
                adapter->OnData(block, static_cast<int>(read));
            adapter->OnEnd();
            std::fclose(file);
        }
    }
    event.Skip();
}

void CMainFrame::OnExportButton(wxCommandEvent& event)
{
    if (currentItem != 0)
        ExportItem(currentItem);
    event.Skip();
}

// Ends silently for a node without a record, such as a folder, and when the dialog is cancelled.
void CMainFrame::ExportItem(TreeItem item)
{
    const MPQData::TFileData* record = session.Tree().GetFileData(item);
    if (record == nullptr)
        return;
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Export file from MPQ...";
    dialog.defaultFile = PathGuard::PlainName(record->name);
    dialog.wildcard = "All Files (*.*)|*.*";
    std::string path;
    if (!prompt->ChooseSaveFile(dialog, path))
        return;
    // The entry goes exactly where the user chose; a failed export leaves no
    // partial file and an existing file as it was.
    if (session.Archive().ExtractFileReplacing(record->name, path) != 0)
        prompt->ShowMessage("Export data failed.\n" + session.Archive().ReadError());
    else
        prompt->ShowStatus("Exported " + record->name + " to " + path + ".");
}
