#pragma once
#include <memory>
#include <string>

#include "NotebookPanel.h"
#include "WorldSinks.h"

class CWorldCanvas;
class wxCheckBox;
class wxStaticText;

// The "ADT" page: a terrain tile (ADT) in the 3D view, its texture layers
// blended by their alpha maps, with its placed models and buildings;
// wireframe, textures, ground grid and a view straight down.
class CNotebookADTPanel : public CNotebookPanel, public CWorldSink {
public:
    enum {
        ID_WIREFRAME = 1221,
        ID_TEXTURES = 1222,
        ID_GRID = 1223,
        ID_TOP_DOWN = 1224,
    };

    explicit CNotebookADTPanel(wxWindow* parent);
    ~CNotebookADTPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    void ShowWorld(std::unique_ptr<CWorldDrawList> list, const std::string& status) override;

    // For tests. The canvas is null when the display offers no OpenGL.
    CWorldCanvas* Canvas() const { return canvas; }
    wxCheckBox* TopDownBox() const { return topDownBox; }
    wxCheckBox* TexturesBox() const { return texturesBox; }
    wxString StatusText() const;
    wxString NameText() const;

private:
    void OnViewToggle(wxCommandEvent& event);

    CWorldCanvas* canvas = nullptr;
    wxWindow* viewWindow = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* statusLabel = nullptr;
    wxCheckBox* wireframeBox = nullptr;
    wxCheckBox* texturesBox = nullptr;
    wxCheckBox* gridBox = nullptr;
    wxCheckBox* topDownBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
