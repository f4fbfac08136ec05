/*
 * Shows a building in a 3D view beside a check list of its groups, a choice of doodad set and
 * three view switches. ShowWorld passes a draw list on to the canvas and ShowBuildingParts fills
 * the list and the choice; both end in ApplyGroups, which sends the canvas the check marks as they
 * stand. User events run the other way, from the controls to the canvas or to the stored chooseSet
 * callback. CreateControls must run first, since the other methods use the controls without
 * testing them. Only the canvas may stay null, so each use of it is guarded.
 */
#include "NotebookWMOPanel.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "WorldCanvas.h"
#include "WorldDrawList.h"
#include "WxText.h"

wxBEGIN_EVENT_TABLE(CNotebookWMOPanel, CNotebookPanel)
    EVT_CHECKBOX(CNotebookWMOPanel::ID_WIREFRAME, CNotebookWMOPanel::OnViewToggle)
    EVT_CHECKBOX(CNotebookWMOPanel::ID_TEXTURES, CNotebookWMOPanel::OnViewToggle)
    EVT_CHECKBOX(CNotebookWMOPanel::ID_GRID, CNotebookWMOPanel::OnViewToggle)
    EVT_CHECKLISTBOX(CNotebookWMOPanel::ID_GROUPS, CNotebookWMOPanel::OnGroupToggle)
    EVT_CHOICE(CNotebookWMOPanel::ID_DOODAD_SET, CNotebookWMOPanel::OnDoodadSet)
wxEND_EVENT_TABLE()

CNotebookWMOPanel::CNotebookWMOPanel(wxWindow* parent) : CNotebookPanel(parent, KindPage("building"), KindTitle("building"), 0) {}

CNotebookWMOPanel::~CNotebookWMOPanel() = default;

int CNotebookWMOPanel::CreateControls()
{
    // The canvas is built with the very attributes that were tested. Both branches set viewWindow,
    // so LayoutControls can place it without knowing which one ran.
    const wxGLAttributes attributes = CWorldCanvas::Attributes();
    if (wxGLCanvas::IsDisplaySupported(attributes)) {
        canvas = new CWorldCanvas(this, attributes);
        viewWindow = canvas;
    } else {
        viewWindow = new wxStaticText(this, wxID_ANY, wxT("The building view needs OpenGL, which this display lacks."));
    }
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    statusLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    wireframeBox = new wxCheckBox(this, ID_WIREFRAME, wxT("&Wireframe"));
    texturesBox = new wxCheckBox(this, ID_TEXTURES, wxT("&Textures"));
    gridBox = new wxCheckBox(this, ID_GRID, wxT("Ground &grid"));
    groupLabel = new wxStaticText(this, wxID_ANY, wxT("Groups"));
    groupList = new wxCheckListBox(this, ID_GROUPS);
    setLabel = new wxStaticText(this, wxID_ANY, wxT("Doodad set"));
    setChoice = new wxChoice(this, ID_DOODAD_SET);
    return 0;
}

int CNotebookWMOPanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(groupLabel, 0, wxBOTTOM, 2);
    side->Add(groupList, 1, wxEXPAND);
    // An explicit minimum replaces the list's best size, so long group names do not widen the side
    // column, and a low page can still shrink the list.
    groupList->SetMinSize(wxSize(170, 40));
    side->Add(setLabel, 0, wxTOP | wxBOTTOM, 2);
    side->Add(setChoice, 0, wxEXPAND);
    auto* view = new wxBoxSizer(wxHORIZONTAL);
    view->Add(viewWindow, 1, wxEXPAND);
    view->Add(side, 0, wxEXPAND | wxLEFT, 4);
    top->Add(view, 1, wxEXPAND | wxALL, 2);
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    switches->Add(wireframeBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    switches->Add(texturesBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    switches->Add(gridBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    top->Add(switches, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    top->Add(nameLabel, 0, wxEXPAND | wxALL, 2);
    top->Add(statusLabel, 0, wxEXPAND | wxALL, 2);
    SetSizer(top);
    // SetValue sends no event, so OnViewToggle does not run and the canvas has to be told
    // separately below.
    texturesBox->SetValue(true);
    gridBox->SetValue(true);
    if (canvas != nullptr) {
        canvas->SetTextures(true);
        canvas->SetGrid(true);
    }
    Layout();
    return 0;
}

void CNotebookWMOPanel::ShowFileName(const wxString& name)
{
    // SetLabelText escapes ampersands, so a name such as "a&b" shows as written instead of turning
    // into a mnemonic.
    nameLabel->SetLabelText(name);
}

wxString CNotebookWMOPanel::StatusText() const
{
    return statusLabel->GetLabelText();
}

wxString CNotebookWMOPanel::NameText() const
{
    return nameLabel->GetLabelText();
}

void CNotebookWMOPanel::ShowWorld(std::unique_ptr<CWorldDrawList> list, const std::string& status)
{
    statusLabel->SetLabelText(WxText::ToWx(status));
    if (canvas != nullptr)
        canvas->ShowList(std::move(list));
    // A new list would otherwise not know which rows are unchecked at this moment.
    ApplyGroups();
}

void CNotebookWMOPanel::ShowBuildingParts(const std::vector<std::string>& groups, const std::vector<bool>& shown,
                                          const std::vector<std::string>& sets, size_t chosen,
                                          std::function<void(size_t set)> choose)
{
    groupList->Clear();
    // A group beyond the end of shown counts as visible: three groups with shown = {true, false}
    // give checked, unchecked, checked. Check sends no event, hence the ApplyGroups call at the
    // end.
    for (size_t g = 0; g < groups.size(); ++g) {
        const int row = groupList->Append(WxText::ToWx(groups[g]));
        groupList->Check(static_cast<unsigned>(row), g >= shown.size() || shown[g]);
    }
    setChoice->Clear();
    for (const std::string& set : sets)
        setChoice->Append(WxText::ToWx(set));
    // A chosen index past the end leaves nothing selected. SetSelection sends no event either, so
    // filling the page never calls chooseSet.
    if (chosen < sets.size())
        setChoice->SetSelection(static_cast<int>(chosen));
    setChoice->Enable(!sets.empty());
    chooseSet = std::move(choose);
    ApplyGroups();
}

void CNotebookWMOPanel::ApplyGroups()
{
    // The row number is the group index, and the meaning is turned round: checked, unchecked,
    // checked becomes {false, true, false}. An empty list sends an empty vector.
    std::vector<bool> hidden(groupList->GetCount());
    for (unsigned row = 0; row < groupList->GetCount(); ++row)
        hidden[row] = !groupList->IsChecked(row);
    if (canvas != nullptr)
        canvas->SetHiddenGroups(hidden);
}

void CNotebookWMOPanel::OnViewToggle(wxCommandEvent& event)
{
    // All three switches are sent whichever one changed, so one handler serves them all.
    if (canvas != nullptr) {
        canvas->SetWireframe(wireframeBox->GetValue());
        canvas->SetTextures(texturesBox->GetValue());
        canvas->SetGrid(gridBox->GetValue());
    }
    event.Skip();
}

void CNotebookWMOPanel::OnGroupToggle(wxCommandEvent& event)
{
    ApplyGroups();
    event.Skip();
}

void CNotebookWMOPanel::OnDoodadSet(wxCommandEvent& event)
{
    // GetSelection gives -1 when nothing is selected, which must not reach the cast to size_t.
    const int set = setChoice->GetSelection();
    if (set >= 0 && chooseSet)
        chooseSet(static_cast<size_t>(set));
    event.Skip();
}
