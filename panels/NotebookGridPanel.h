#pragma once
#include <memory>

#include "GridStore.h"
#include "NotebookPanel.h"

class wxButton;
class wxGrid;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class CGridStoreTable;

// What the DBC and WDB pages share: the name strip, five header values, the
// "Grid Save ..." button and a read-only grid over a compact cell store.
class CNotebookGridPanel : public CNotebookPanel {
public:
    ~CNotebookGridPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnGridSave(wxCommandEvent& event);

    // Hands what the walk pushed so far to the grid; runs by itself once the
    // window is idle again, so a walk never redraws cell by cell.
    void SyncGrid();

    // For tests and the benchmark.
    const CGridStore& Store() const { return store; }
    wxGrid* Grid() const { return grid; }
    wxString HeaderValue(int index) const;
    wxString NameLabel() const;

    // What differs between the two pages.
    struct Look_t {
        const wxChar* labels[5];
        int saveButtonId;
        const char* saveMessage;
        bool versionDisabled;
    };

protected:
    CNotebookGridPanel(wxWindow* parent, PanelType type, const wxString& title, const Look_t& look);

    void ShowHeaderValues();
    void GridChanged();
    void FitColumns();

    CGridStore store;

private:
    Look_t look;
    wxStaticBox* headerBox = nullptr;
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* labels[5] = {};
    wxTextCtrl* values[5] = {};
    wxPanel* spacer = nullptr;
    wxButton* saveButton = nullptr;
    wxGrid* grid = nullptr;
    CGridStoreTable* table = nullptr;   // owned by the grid
    bool syncPending = false;
};
