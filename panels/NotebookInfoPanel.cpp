#include "NotebookInfoPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "TFileData.h"
#include "WxText.h"

namespace {
const wxChar* const Labels[CNotebookInfoPanel::FieldCount] = {
    wxT("FileName : "), wxT("Offset : "), wxT("Version : "), wxT("Size : "),
    wxT("Flag : "),     wxT("Index : "),  wxT("CompSize : "), wxT("Archive:"),
    wxT("Overrides:"),
};
const int ArchiveField = 7;
const int OverridesField = 8;
}

CNotebookInfoPanel::CNotebookInfoPanel(wxWindow* parent) : CNotebookPanel(parent, PT_INFO, wxT("Information"), 0) {}

int CNotebookInfoPanel::CreateControls()
{
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    fieldBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    for (int i = 0; i < FieldCount; ++i) {
        labels[i] = new wxStaticText(this, wxID_ANY, Labels[i], wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        values[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    }
    exportButton = new wxButton(this, ExportButtonId, wxT("Export ..."));
    exportButton->Enable(false);   // until an entry is selected
    filler = new wxPanel(this, wxID_ANY);
    return 0;
}

int CNotebookInfoPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND, 0);

    auto* box = new wxStaticBoxSizer(fieldBox, wxHORIZONTAL);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < FieldCount; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(labels[i], 2, wxALIGN_CENTER_VERTICAL | wxTOP, 4);
        row->Add(values[i], 8, wxBOTTOM, 16);
        rows->Add(row, 0, wxEXPAND | wxRIGHT, 4);
    }
    box->Add(rows, 1, wxEXPAND);
    top->Add(box, 0, wxEXPAND, 0);

    top->Add(exportButton, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    top->Add(filler, 1, wxEXPAND);
    SetSizer(top);
    Layout();
    return 0;
}

void CNotebookInfoPanel::ShowInfo(const MPQData::TFileData* record)
{
    if (record == nullptr) {
        exportButton->Enable(false);
        return;
    }
    const wxString name = WxText::ToWx(record->name);
    nameLabel->SetLabelText(name);
    values[0]->SetValue(name);
    values[1]->SetValue(wxString::Format(wxT("0x%X"), record->offset));
    values[2]->SetValue(wxString::Format(wxT("0x%X"), record->locale));
    values[3]->SetValue(wxString::Format(wxT("%d Bytes"), static_cast<int>(record->size)));
    values[4]->SetValue(wxString::Format(wxT("0x%X"), record->flags));
    values[5]->SetValue(wxString::Format(wxT("0x%X"), record->blockIndex));
    values[6]->SetValue(wxString::Format(wxT("%d Bytes"), static_cast<int>(record->compressedSize)));
    values[ArchiveField]->SetValue(wxEmptyString);
    values[OverridesField]->SetValue(wxEmptyString);
    exportButton->Enable(true);
}

void CNotebookInfoPanel::ShowOrigin(const wxString& archive, const wxString& overrides)
{
    values[ArchiveField]->SetValue(archive);
    values[OverridesField]->SetValue(overrides);
}

void CNotebookInfoPanel::Clear()
{
    nameLabel->SetLabelText(wxEmptyString);
    for (wxTextCtrl* value : values)
        value->SetValue(wxEmptyString);
    exportButton->Enable(false);
}

wxString CNotebookInfoPanel::FieldValue(int i) const
{
    return (i >= 0 && i < FieldCount) ? values[i]->GetValue() : wxString();
}

wxString CNotebookInfoPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

bool CNotebookInfoPanel::ExportEnabled() const
{
    return exportButton->IsEnabled();
}
