// The field definitions: the two standard files at start-up, loading more,
// and the dialog that shows them.
#include "MainFrame.h"

#include "DBCFieldDialog.h"
#include "UserPrompt.h"

void CMainFrame::LoadFieldDefinitions()
{
    // Missing or malformed standard files leave fewer definitions, silently.
    fieldManager.Load(DBCFieldFile, false);
    fieldManager.Load(WDBFieldFile, false);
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
        if (fieldManager.Load(path, false) != 0)
            prompt->ShowMessage("Load DBC configuration file failed.");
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
