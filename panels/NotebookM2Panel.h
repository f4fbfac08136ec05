#pragma once
#include <string>

#include "MediaSinks.h"
#include "ModelObject.h"
#include "NotebookPanel.h"

class wxButton;
class wxListCtrl;
class wxNotebook;
class wxStaticBox;
class wxStaticText;

// The "Model" page: loads an M2 model from the archives through the model
// library and writes it out as a DirectX .x file ("To &X ..") or in any
// format the library writes ("Export As..."), with its textures.
class CNotebookM2Panel : public CNotebookPanel, public CModelSink {
public:
    enum { ID_TO_X_FILE = 1111, ID_EXPORT_AS = 1112 };

    explicit CNotebookM2Panel(wxWindow* parent);
    ~CNotebookM2Panel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnToXFile(wxCommandEvent& event);
    // Asks for a file and a format (the dialog's filter) and writes the model.
    virtual void OnExportAs(wxCommandEvent& event);

    // Has the model library read the model and its skin; 0 on success, -1
    // after "Model load failed.". The two flags are not used.
    int OpenModel(const std::string& archivePath, const std::string& modelName, const std::string& dataDir,
                  bool flagA, bool flagB) override;

    // For tests.
    wxNotebook* InfoBook() const { return infoBook; }
    wxListCtrl* HeaderList() const { return headerList; }
    wxListCtrl* SkinList() const { return skinList; }
    wxListCtrl* TextureList() const { return textureList; }
    wxString NameLabel() const;
    bool ToXEnabled() const;
    bool ExportAsEnabled() const;

private:
    // Fills the three lists from what the model object loaded (empties them
    // when nothing is loaded).
    void ShowModelInfo();

    CModelObject model;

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

    wxDECLARE_EVENT_TABLE();
};
