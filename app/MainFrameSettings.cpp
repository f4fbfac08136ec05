// The field definitions: the two standard files at start-up, loading more,
// and the dialog that shows them; the .dbd folder and the client build that
// lay out tables without a definition, remembered between runs.
#include "MainFrame.h"

#include <wx/config.h>

#include <string>
#include <vector>

#include "DBCFieldDialog.h"
#include "UserPrompt.h"
#include "WxText.h"

void CMainFrame::LoadFieldDefinitions()
{
    // The standard files, then those loaded from the Setting menu in earlier
    // runs, in the order they were loaded. Missing or malformed ones leave
    // fewer definitions, silently.
    if (wxConfigBase* config = wxConfigBase::Get()) {
        std::vector<std::string> remembered;
        wxString value;
        for (int i = 1; config->Read(wxString::Format(wxT("%s/File%d"), DefinitionFilesGroup, i), &value); ++i)
            remembered.push_back(WxText::FromWx(value));
        folders.SetRememberedDefinitionFiles(remembered);
    }
    for (const std::string& path : folders.DefinitionFilesToLoad())
        fieldManager.Load(path, false);
}

void CMainFrame::SaveDefinitionFiles()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    config->DeleteGroup(DefinitionFilesGroup);
    int i = 0;
    for (const std::string& path : folders.RememberedDefinitionFiles())
        config->Write(wxString::Format(wxT("%s/File%d"), DefinitionFilesGroup, ++i), WxText::ToWx(path));
    config->Flush();
}

void CMainFrame::DestroyFieldDialog()
{
    delete fieldDialog;   // leaves the frame's list of children at once
    fieldDialog = nullptr;
}

void CMainFrame::OnMenuLoadFieldConfig(wxCommandEvent& event)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Open DBC configuration file...";
    dialog.defaultFile = "*.xml";
    dialog.wildcard = "DBC Configuration Files (*.xml)|*.xml|All Files (*.*)|*.*";
    std::string path;
    if (prompt->ChooseOpenFile(dialog, path)) {
        if (fieldManager.Load(path, false) != 0) {
            prompt->ShowMessage("Load DBC configuration file failed.");
        } else {
            folders.RememberDefinitionFile(path);
            SaveDefinitionFiles();
        }
        if (fieldDialog != nullptr && fieldDialog->IsShown())
            fieldDialog->ShowTables(&fieldManager);
    }
    event.Skip();
}

void CMainFrame::OnMenuViewFieldConfig(wxCommandEvent& event)
{
    if (fieldDialog == nullptr)
        fieldDialog = new CDBCFieldDialog(this, wxID_ANY, wxEmptyString);
    fieldDialog->Show(true);
    fieldDialog->ShowTables(&fieldManager);
    event.Skip();
}

void CMainFrame::LoadLayoutSettings()
{
    // A remembered folder that has gone, or a build that does not read,
    // leaves the setting unused, silently, as the definition files do.
    layoutSource.dbd = &dbdLibrary;
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return;
    wxString folder, build;
    if (config->Read(DbdFolderKey, &folder) && !folder.empty()) {
        std::string error;
        dbdLibrary.SetFolder(WxText::FromWx(folder), error);
    }
    if (config->Read(ClientBuildKey, &build) && !layoutSource.build.Parse(WxText::FromWx(build)))
        layoutSource.build = DBD::Build_t();
}

void CMainFrame::OnMenuDbdFolder(wxCommandEvent& event)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = "Choose the folder of .dbd files...";
    dialog.defaultFile = dbdLibrary.Folder();
    std::string path;
    wxConfigBase* config = wxConfigBase::Get();
    if (prompt->ChooseFolder(dialog, path)) {
        std::string error;
        if (dbdLibrary.SetFolder(path, error) != 0) {
            prompt->ShowMessage(error);
        } else if (config != nullptr) {
            config->Write(DbdFolderKey, WxText::ToWx(path));
            config->Flush();
        }
    } else if (dbdLibrary.IsSet() &&
               prompt->AskYesNo("Comfirm", "Stop laying out tables from the .dbd files of " + dbdLibrary.Folder() + "?")) {
        std::string error;
        dbdLibrary.SetFolder(std::string(), error);
        if (config != nullptr) {
            config->DeleteEntry(DbdFolderKey);
            config->Flush();
        }
    }
    event.Skip();
}

void CMainFrame::OnMenuClientBuild(wxCommandEvent& event)
{
    std::string text = layoutSource.build.IsSet() ? layoutSource.build.Text() : std::string();
    if (prompt->AskText("Client Build",
                        "The client build the DBC tables come from, e.g. 3.3.5.12340\n"
                        "(empty: each table takes the newest .dbd layout that fits it):",
                        text)) {
        DBD::Build_t build;
        if (!text.empty() && !build.Parse(text)) {
            prompt->ShowMessage("Not a client build: " + text + " (a build reads like 3.3.5.12340).");
        } else {
            layoutSource.build = build;
            if (wxConfigBase* config = wxConfigBase::Get()) {
                config->Write(ClientBuildKey, WxText::ToWx(text));
                config->Flush();
            }
        }
    }
    event.Skip();
}
