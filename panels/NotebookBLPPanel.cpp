#include "NotebookBLPPanel.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ScrolledBitmapCanvas.h"

CNotebookBLPPanel::CNotebookBLPPanel(wxWindow* parent) : CNotebookPanel(parent, PT_BLP, KindTitle("texture"), 0) {}

CNotebookBLPPanel::~CNotebookBLPPanel() = default;

int CNotebookBLPPanel::CreateControls()
{
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    canvas = new CScrolledBitmapCanvas(this, ID_CANVAS, wxPoint(0, 0));
    return 0;
}

int CNotebookBLPPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    // Stretched across the strip's height; centring on top of that is
    // refused by the toolkit's sizer checks.
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND | wxRIGHT, 4);
    top->Add(canvas, 1, wxEXPAND, 0);
    SetSizer(top);
    Layout();
    return 0;
}

void CNotebookBLPPanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
    // A new name never stands over the previous texture: when this one
    // cannot be shown the page stays empty.
    canvas->Clear();
}

wxString CNotebookBLPPanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

int CNotebookBLPPanel::LoadImage(const std::string& pngPath)
{
    wxSize size;
    if (canvas->LoadBitmap(pngPath, size) != 0)
        return -1;
    canvas->SetScrollbars(1, 1, size.GetWidth(), size.GetHeight(), 0, 0);
    canvas->Refresh();
    return 0;
}
