#include "NotebookADTPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "WorldCanvas.h"
#include "WorldDrawList.h"
#include "WxText.h"

wxBEGIN_EVENT_TABLE(CNotebookADTPanel, CNotebookPanel)
    EVT_CHECKBOX(CNotebookADTPanel::ID_WIREFRAME, CNotebookADTPanel::OnViewToggle)
    EVT_CHECKBOX(CNotebookADTPanel::ID_TEXTURES, CNotebookADTPanel::OnViewToggle)
    EVT_CHECKBOX(CNotebookADTPanel::ID_GRID, CNotebookADTPanel::OnViewToggle)
    EVT_CHECKBOX(CNotebookADTPanel::ID_TOP_DOWN, CNotebookADTPanel::OnViewToggle)
wxEND_EVENT_TABLE()

CNotebookADTPanel::CNotebookADTPanel(wxWindow* parent) : CNotebookPanel(parent, KindPage("tile"), KindTitle("tile"), 0) {}

CNotebookADTPanel::~CNotebookADTPanel() = default;

int CNotebookADTPanel::CreateControls()
{
    const wxGLAttributes attributes = CWorldCanvas::Attributes();
    if (wxGLCanvas::IsDisplaySupported(attributes)) {
        canvas = new CWorldCanvas(this, attributes);
        viewWindow = canvas;
    } else {
        viewWindow = new wxStaticText(this, wxID_ANY, wxT("The tile view needs OpenGL, which this display lacks."));
    }
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    statusLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    wireframeBox = new wxCheckBox(this, ID_WIREFRAME, wxT("&Wireframe"));
    texturesBox = new wxCheckBox(this, ID_TEXTURES, wxT("&Textures"));
    gridBox = new wxCheckBox(this, ID_GRID, wxT("Ground &grid"));
    topDownBox = new wxCheckBox(this, ID_TOP_DOWN, wxT("From &above"));
    return 0;
}

int CNotebookADTPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(viewWindow, 1, wxEXPAND | wxALL, 2);
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    for (wxCheckBox* box : {wireframeBox, texturesBox, gridBox, topDownBox})
        switches->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    top->Add(switches, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    top->Add(nameLabel, 0, wxEXPAND | wxALL, 2);
    top->Add(statusLabel, 0, wxEXPAND | wxALL, 2);
    SetSizer(top);
    texturesBox->SetValue(true);
    if (canvas != nullptr)
        canvas->SetTextures(true);
    Layout();
    return 0;
}

void CNotebookADTPanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

wxString CNotebookADTPanel::StatusText() const
{
    return statusLabel->GetLabelText();
}

wxString CNotebookADTPanel::NameText() const
{
    return nameLabel->GetLabelText();
}

void CNotebookADTPanel::ShowWorld(std::unique_ptr<CWorldDrawList> list, const std::string& status)
{
    statusLabel->SetLabelText(WxText::ToWx(status));
    if (canvas != nullptr)
        canvas->ShowList(std::move(list));
}

void CNotebookADTPanel::OnViewToggle(wxCommandEvent& event)
{
    if (canvas != nullptr) {
        canvas->SetWireframe(wireframeBox->GetValue());
        canvas->SetTextures(texturesBox->GetValue());
        canvas->SetGrid(gridBox->GetValue());
        if (event.GetId() == ID_TOP_DOWN)
            canvas->SetTopDown(topDownBox->GetValue());
    }
    event.Skip();
}
