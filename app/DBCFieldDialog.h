#pragma once
#include <wx/dialog.h>

class wxCheckListBox;
class wxCommandEvent;
class wxCloseEvent;
class wxListCtrl;
class wxPanel;
class wxSplitterWindow;
class wxStaticBox;
class wxTextCtrl;
class CMPQDBCFieldManager;

// A modeless window listing the loaded table definitions: the fields and
// note of the selected table, and a check mark per table to switch it on or off.
class CDBCFieldDialog : public wxDialog {
public:
    static const int TableListId = 1115;

    CDBCFieldDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    int ShowTables(CMPQDBCFieldManager* manager);
    int ShowFields(const wxString& tableName);

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnTableSelected(wxCommandEvent& event);
    virtual void OnTableChecked(wxCommandEvent& event);

    // For tests.
    wxCheckListBox* TableList() const { return tableList; }
    wxListCtrl* FieldList() const { return fieldList; }
    wxTextCtrl* NoteText() const { return noteText; }

private:
    CMPQDBCFieldManager* fieldManager = nullptr;
    wxSplitterWindow* splitter = nullptr;
    wxPanel* rightPanel = nullptr;
    wxStaticBox* groupBox = nullptr;
    wxPanel* leftPanel = nullptr;
    wxCheckListBox* tableList = nullptr;
    wxListCtrl* fieldList = nullptr;
    wxTextCtrl* noteText = nullptr;

    wxDECLARE_EVENT_TABLE();
};
