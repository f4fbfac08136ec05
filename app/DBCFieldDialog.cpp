#include "DBCFieldDialog.h"

#include <wx/checklst.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Field.h"
#include "MPQDBCFieldManager.h"
#include "WxText.h"

wxBEGIN_EVENT_TABLE(CDBCFieldDialog, wxDialog)
    EVT_CLOSE(CDBCFieldDialog::OnClose)
    EVT_LISTBOX(CDBCFieldDialog::TableListId, CDBCFieldDialog::OnTableSelected)
    EVT_CHECKLISTBOX(CDBCFieldDialog::TableListId, CDBCFieldDialog::OnTableChecked)
wxEND_EVENT_TABLE()

CDBCFieldDialog::CDBCFieldDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER,
               wxT("dialog"))
{
    SetTitle(wxT("DBC Field Info.."));
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, wxT("splitter"));
    splitter->SetMinimumPaneSize(100);
    rightPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxT("panel"));
    groupBox = new wxStaticBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxT("groupBox"));
    leftPanel = new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                            wxT("panel"));
    tableList = new wxCheckListBox(leftPanel, TableListId, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, wxT("listBox"));
    fieldList = new wxListCtrl(rightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxSUNKEN_BORDER, wxDefaultValidator, wxT("listCtrl"));
    noteText = new wxTextCtrl(rightPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                              wxDefaultValidator, wxT("text"));

    const wxChar* const columns[] = {wxT("Position"), wxT("Field Title"), wxT("Data Type"), wxT("Field Size"),
                                     wxT("SkipByte")};
    for (int i = 0; i < 5; ++i)
        fieldList->InsertColumn(i, columns[i], wxLIST_FORMAT_LEFT);

    auto* leftSizer = new wxBoxSizer(wxHORIZONTAL);
    leftSizer->Add(tableList, 1, wxEXPAND);
    leftPanel->SetSizer(leftSizer);
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    rightSizer->Add(fieldList, 1, wxEXPAND);
    rightSizer->Add(noteText, 0, wxEXPAND);
    rightPanel->SetSizer(rightSizer);
    splitter->SplitVertically(leftPanel, rightPanel, 135);

    auto* box = new wxStaticBoxSizer(groupBox, wxHORIZONTAL);
    box->Add(splitter, 1, wxEXPAND | wxALL, 2);
    SetSizer(box);
    box->Fit(this);
    SetSize(485, 347);
    Layout();
}

int CDBCFieldDialog::ShowTables(CMPQDBCFieldManager* manager)
{
    tableList->Clear();
    fieldList->DeleteAllItems();
    noteText->ChangeValue(wxEmptyString);
    if (manager != nullptr) {
        for (const auto& table : manager->Tables()) {
            const int row = tableList->Append(WxText::ToWx(table.first));
            tableList->Check(static_cast<unsigned int>(row), table.second.enabled);
        }
    }
    fieldManager = manager;
    return 0;
}

int CDBCFieldDialog::ShowFields(const wxString& tableName)
{
    if (fieldManager == nullptr)
        return -1;
    fieldList->DeleteAllItems();
    noteText->ChangeValue(wxEmptyString);
    bool enabled = false;
    std::string note;
    const DBCField::FieldMap* fields = fieldManager->Find(WxText::FromWx(tableName), enabled, note);
    if (fields == nullptr)
        return -1;
    long row = 0;
    for (const auto& entry : *fields) {
        const DBCField::CField* field = entry.second;
        fieldList->InsertItem(row, wxString::Format(wxT("%d"), entry.first));
        fieldList->SetItem(row, 1, WxText::ToWx(field->info.title));
        fieldList->SetItem(row, 2, WxText::ToWx(field->info.typeName));
        fieldList->SetItem(row, 3, wxString::Format(wxT("%d"), static_cast<int>(field->info.size)));
        fieldList->SetItem(row, 4, wxString::Format(wxT("%d"), static_cast<int>(field->info.skipByte)));
        ++row;
    }
    noteText->ChangeValue(WxText::ToWx(note));
    return 0;
}

void CDBCFieldDialog::OnClose(wxCloseEvent& event)
{
    // Hidden, never destroyed: the main window shows it again later. The
    // dialog's own handling after this only hides a modeless dialog too.
    Hide();
    event.Skip();
}

void CDBCFieldDialog::OnTableSelected(wxCommandEvent& event)
{
    const int selection = tableList->GetSelection();
    if (selection != wxNOT_FOUND)
        ShowFields(tableList->GetString(static_cast<unsigned int>(selection)));
    event.Skip();
}

void CDBCFieldDialog::OnTableChecked(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (fieldManager != nullptr && row >= 0 && row < static_cast<int>(tableList->GetCount()))
        fieldManager->SetEnabled(WxText::FromWx(tableList->GetString(static_cast<unsigned int>(row))),
                                 tableList->IsChecked(static_cast<unsigned int>(row)));
    event.Skip();
}
