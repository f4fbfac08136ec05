#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NotebookPanel.h"
#include "WorldSinks.h"

class CWorldCanvas;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxStaticText;

// The "WMO" page: a building (WMO) in the 3D view, one check box per
// group to show or hide it, the doodad set whose models are placed in it,
// and wireframe, textures and ground grid.
class CNotebookWMOPanel : public CNotebookPanel, public CBuildingSink {
public:
    enum {
        ID_WIREFRAME = 1211,
        ID_TEXTURES = 1212,
        ID_GRID = 1213,
        ID_GROUPS = 1214,
        ID_DOODAD_SET = 1215,
    };

    explicit CNotebookWMOPanel(wxWindow* parent);
    ~CNotebookWMOPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    void ShowWorld(std::unique_ptr<CWorldDrawList> list, const std::string& status) override;
    void ShowBuildingParts(const std::vector<std::string>& groups, const std::vector<bool>& shown,
                           const std::vector<std::string>& sets, size_t chosen,
                           std::function<void(size_t set)> chooseSet) override;

    // For tests. The canvas is null when the display offers no OpenGL.
    CWorldCanvas* Canvas() const { return canvas; }
    wxCheckListBox* GroupList() const { return groupList; }
    wxChoice* DoodadSetChoice() const { return setChoice; }
    wxCheckBox* WireframeBox() const { return wireframeBox; }
    wxCheckBox* TexturesBox() const { return texturesBox; }
    wxCheckBox* GridBox() const { return gridBox; }
    wxString StatusText() const;
    wxString NameText() const;

private:
    void OnViewToggle(wxCommandEvent& event);
    void OnGroupToggle(wxCommandEvent& event);
    void OnDoodadSet(wxCommandEvent& event);
    void ApplyGroups();

    CWorldCanvas* canvas = nullptr;
    wxWindow* viewWindow = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* statusLabel = nullptr;
    wxCheckBox* wireframeBox = nullptr;
    wxCheckBox* texturesBox = nullptr;
    wxCheckBox* gridBox = nullptr;
    wxStaticText* groupLabel = nullptr;
    wxCheckListBox* groupList = nullptr;
    wxStaticText* setLabel = nullptr;
    wxChoice* setChoice = nullptr;
    std::function<void(size_t set)> chooseSet;

    wxDECLARE_EVENT_TABLE();
};
