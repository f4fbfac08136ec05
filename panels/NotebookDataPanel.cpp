#include "NotebookDataPanel.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "DumpTextView.h"
#include "WxText.h"

CNotebookDataPanel::CNotebookDataPanel(wxWindow* parent) : CNotebookPanel(parent, PT_DATA, wxT("Data Dump"), 0) {}

int CNotebookDataPanel::CreateControls()
{
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    dumpText = new CDumpTextView(this, wxID_ANY);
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
    dumpText->SetText(std::move(pending));
    pending = std::string();
    dumpText->ScrollToStart();
}

bool CNotebookDataPanel::IsCurrentFile(const wxString& name) const
{
    return nameLabel->GetLabelText() == name;
}

wxString CNotebookDataPanel::DumpText() const
{
    // The dump text is plain ASCII: bytes outside 0x20..0x7F show as ".".
    const std::string& text = dumpText->Text();
    return wxString(text.data(), wxConvISO8859_1, text.size());
}

wxString CNotebookDataPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}
