#pragma once
#include <string>
#include <utility>

#include "MediaSinks.h"
#include "ModelObject.h"
#include "NotebookPanel.h"

class CModelCanvas;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListCtrl;
class wxNotebook;
class wxStaticBox;
class wxStaticText;

// The "Model" page: loads an M2 model from the archives through the model
// library, shows it in a 3D view above the lists of what was loaded, and
// writes it out as a DirectX .x file ("To &X ..") or in any format the
// library writes ("Export As..."), with its textures. Beside the view:
// wireframe, textures and ground grid, the background colour (remembered
// between runs) and one check box per sub-mesh to show or hide it.
class CNotebookM2Panel : public CNotebookPanel, public CModelSink {
public:
    enum {
        ID_TO_X_FILE = 1111,
        ID_EXPORT_AS = 1112,
        ID_WIREFRAME = 1113,
        ID_TEXTURES = 1114,
        ID_GRID = 1115,
        ID_BACKGROUND = 1116,
        ID_SUB_MESHES = 1117,
    };
    // Where the view's background colour is remembered (wxConfig), and its
    // colour before the user picks one.
    static const char* const BackgroundKey;
    static wxColour DefaultBackground();

    explicit CNotebookM2Panel(wxWindow* parent);
    ~CNotebookM2Panel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnToXFile(wxCommandEvent& event);
    // Asks for a file and a format (the dialog's filter) and writes the model.
    virtual void OnExportAs(wxCommandEvent& event);

    // Has the model library read the model and its skin and the view show
    // it; 0 on success, -1 after "Model load failed." with the view empty.
    // The two flags are not used.
    int OpenModel(const std::string& archivePath, const std::string& modelName, const std::string& dataDir,
                  bool flagA, bool flagB) override;
    void SetEntrySource(std::shared_ptr<CEntrySource> source) override { openView = std::move(source); }

    // For tests.
    wxNotebook* InfoBook() const { return infoBook; }
    wxListCtrl* HeaderList() const { return headerList; }
    wxListCtrl* SkinList() const { return skinList; }
    wxListCtrl* TextureList() const { return textureList; }
    wxString NameLabel() const;
    bool ToXEnabled() const;
    bool ExportAsEnabled() const;
    // Null when the display offers no OpenGL for the view.
    CModelCanvas* Canvas() const { return canvas; }
    wxCheckListBox* SubMeshList() const { return subMeshList; }
    wxCheckBox* WireframeBox() const { return wireframeBox; }
    wxCheckBox* TexturesBox() const { return texturesBox; }
    wxCheckBox* GridBox() const { return gridBox; }
    wxColourPickerCtrl* BackgroundPicker() const { return backgroundPicker; }

private:
    // Fills the three lists from what the model object loaded (empties them
    // when nothing is loaded).
    void ShowModelInfo();
    // Hands what the model object loaded to the view and lists its
    // sub-meshes (empties both when nothing is loaded).
    void ShowModelView(bool loaded);

    void OnViewToggle(wxCommandEvent& event);
    void OnSubMeshToggle(wxCommandEvent& event);
    void OnBackground(wxColourPickerEvent& event);

    CModelObject model;
    std::shared_ptr<CEntrySource> openView;   // an open data folder's merged view

    wxNotebook* infoBook = nullptr;
    wxPanel* texturePage = nullptr;
    wxPanel* skinPage = nullptr;
    wxPanel* headerPage = nullptr;
    wxStaticBox* infoBox = nullptr;
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxListCtrl* headerList = nullptr;
    wxListCtrl* skinList = nullptr;
    wxPanel* animPage = nullptr;
    wxListCtrl* textureList = nullptr;
    wxPanel* spacer = nullptr;
    wxButton* toXButton = nullptr;
    wxButton* exportAsButton = nullptr;
    CModelCanvas* canvas = nullptr;
    wxWindow* viewWindow = nullptr;   // the canvas, or a note saying why there is none
    wxCheckBox* wireframeBox = nullptr;
    wxCheckBox* texturesBox = nullptr;
    wxCheckBox* gridBox = nullptr;
    wxStaticText* backgroundLabel = nullptr;
    wxColourPickerCtrl* backgroundPicker = nullptr;
    wxStaticText* subMeshLabel = nullptr;
    wxCheckListBox* subMeshList = nullptr;

    wxDECLARE_EVENT_TABLE();
};
