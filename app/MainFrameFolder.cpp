// Data folders and outside list files: opening a game client's folder as one
// merged tree, the locale question, the list files remembered between runs,
// and where the selected entry comes from.
#include "MainFrame.h"

#include <wx/config.h>

#include <algorithm>
#include <filesystem>

#include "NotebookInfoPanel.h"
#include "UserPrompt.h"
#include "WxText.h"

void CMainFrame::LoadListFileSettings()
{
    // Files that have gone since are left out silently: a list file only adds names.
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    openOptions.listFiles.clear();
    for (int i = 1;; ++i) {
        wxString path;
        if (!config->Read(wxString::Format(wxT("%s/%d"), ListFilesKey, i), &path) || path.empty())
            break;
        const std::string local = WxText::FromWx(path);
        std::error_code code;
        if (std::filesystem::is_regular_file(local, code))
            openOptions.listFiles.push_back(local);
    }
}

void CMainFrame::ShowOpenFolderDialog()
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Open Data Folder...";
    if (archiveObject.IsFolder())
        dialog.defaultFile = archiveObject.ArchiveName();
    std::string path;
    if (!prompt->ChooseFolder(dialog, path))
        return;
    const std::vector<std::string> locales = CVellumObject::Locales(path);
    std::string locale = locales.empty() ? std::string() : locales.front();
    if (locales.size() > 1) {
        std::string choices;
        for (const std::string& one : locales)
            choices += (choices.empty() ? "" : ", ") + one;
        for (;;) {
            if (!prompt->AskText("Locale", "The folder holds several locale folders (" + choices +
                                               "). Which one should be loaded?", locale))
                return;
            if (std::find(locales.begin(), locales.end(), locale) != locales.end())
                break;
            prompt->ShowMessage("There is no locale folder " + locale + " in " + path + ".");
            locale = locales.front();
        }
    }
    openOptions.locale = locale;
    LoadArchive(WxText::ToWx(path), Mask());
}

void CMainFrame::OnMenuOpenFolder(wxCommandEvent& event)
{
    ShowOpenFolderDialog();
    event.Skip();
}

void CMainFrame::OnMenuAddListFile(wxCommandEvent& event)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Add List File...";
    dialog.defaultFile = "*.txt";
    dialog.wildcard = "List Files (*.txt)|*.txt|All Files (*.*)|*.*";
    std::string path;
    if (prompt->ChooseOpenFile(dialog, path)) {
        std::error_code code;
        if (!std::filesystem::is_regular_file(path, code)) {
            prompt->ShowMessage("Cannot read list file " + path + ".");
        } else if (std::find(openOptions.listFiles.begin(), openOptions.listFiles.end(), path) ==
                   openOptions.listFiles.end()) {
            openOptions.listFiles.push_back(path);
            if (wxConfigBase* config = wxConfigBase::Get()) {
                config->Write(wxString::Format(wxT("%s/%d"), ListFilesKey, static_cast<int>(openOptions.listFiles.size())),
                              WxText::ToWx(path));
                config->Flush();
            }
        }
        // The open archive or folder shows the new names at once.
        if (archiveObject.IsOpen())
            LoadArchive(WxText::ToWx(archiveObject.ArchiveName()), Mask());
    }
    event.Skip();
}

void CMainFrame::ShowItemOrigin(const MPQData::TFileData& record)
{
    auto* info = static_cast<CNotebookInfoPanel*>(panelManager.GetPanel(PT_INFO));
    if (info == nullptr)
        return;
    if (!archiveObject.IsFolder()) {
        info->ShowOrigin(WxText::ToWx(std::filesystem::path(archiveObject.ArchiveName()).filename().string()),
                         wxEmptyString);
        return;
    }
    std::string from;
    std::vector<std::string> overrides;
    if (!archiveObject.Provenance(record.name, from, overrides))
        return;
    std::string replaced;
    for (const std::string& label : overrides)
        replaced += (replaced.empty() ? "" : ", ") + label;
    info->ShowOrigin(WxText::ToWx(from), WxText::ToWx(replaced));
}
