#include "NotebookDataPanel.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxText.h"

CNotebookDataPanel::CNotebookDataPanel(wxWindow* parent) : CNotebookPanel(parent, PT_DATA, wxT("Data Dump"), 0) {}

int CNotebookDataPanel::CreateControls()
{
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    dumpText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP);
    return 0;
}

int CNotebookDataPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND | wxRIGHT, 4);
    top->Add(dumpText, 1, wxEXPAND, 0);
    SetSizer(top);
    nameLabel->SetLabelText(wxEmptyString);
    dumpText->SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                             wxT("Courier New"), wxFONTENCODING_DEFAULT));
    Layout();
    return 0;
}

void CNotebookDataPanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

void CNotebookDataPanel::BeginDump(const std::string& name)
{
    nameLabel->SetLabelText(WxText::ToWx(name));
    dumpText->Clear();
    pending.clear();
}

void CNotebookDataPanel::AppendDump(const std::string& text)
{
    pending += text;
}

void CNotebookDataPanel::EndDump()
{
    // The dump text is plain ASCII (bytes outside 0x20..0x7F show as "."),
    // so Latin-1 converts it exactly and fast.
    dumpText->ChangeValue(wxString(pending.data(), wxConvISO8859_1, pending.size()));
    pending.clear();
    pending.shrink_to_fit();
    dumpText->ShowPosition(0);
    dumpText->SetInsertionPoint(0);
}

bool CNotebookDataPanel::IsCurrentFile(const wxString& name) const
{
    return nameLabel->GetLabelText() == name;
}

wxString CNotebookDataPanel::DumpText() const
{
    return dumpText->GetValue();
}

wxString CNotebookDataPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}
