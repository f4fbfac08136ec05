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
    session.Options().listFiles.clear();
    for (int i = 1;; ++i) {
        wxString path;
        if (!config->Read(wxString::Format(wxT("%s/%d"), ListFilesKey, i), &path) || path.empty())
            break;
        const std::string local = WxText::FromWx(path);
        std::error_code code;
        if (std::filesystem::is_regular_file(local, code))
            session.Options().listFiles.push_back(local);
    }
}

void CMainFrame::ShowOpenFolderDialog()
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Open Data Folder...";
    if (session.Archive().IsFolder())
        dialog.defaultFile = session.Archive().ArchiveName();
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
    session.Options().locale = locale;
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
        } else if (std::find(session.Options().listFiles.begin(), session.Options().listFiles.end(), path) ==
                   session.Options().listFiles.end()) {
            session.Options().listFiles.push_back(path);
            if (wxConfigBase* config = wxConfigBase::Get()) {
                config->Write(wxString::Format(wxT("%s/%d"), ListFilesKey, static_cast<int>(session.Options().listFiles.size())),
                              WxText::ToWx(path));
                config->Flush();
            }
        }
        // The open archive or folder shows the new names at once.
        if (session.Archive().IsOpen())
            LoadArchive(WxText::ToWx(session.Archive().ArchiveName()), Mask());
    }
    event.Skip();
}

void CMainFrame::ShowItemOrigin(const MPQData::TFileData& record)
{
    auto* info = static_cast<CNotebookInfoPanel*>(viewers.Book().GetPanel(PT_INFO));
    if (info == nullptr)
        return;
    if (!session.Archive().IsFolder()) {
        info->ShowOrigin(WxText::ToWx(std::filesystem::path(session.Archive().ArchiveName()).filename().string()),
                         wxEmptyString);
        return;
    }
    std::string from;
    std::vector<std::string> overrides;
    if (!session.Archive().Provenance(record.name, from, overrides))
        return;
    std::string replaced;
    for (const std::string& label : overrides)
        replaced += (replaced.empty() ? "" : ", ") + label;
    info->ShowOrigin(WxText::ToWx(from), WxText::ToWx(replaced));
}
