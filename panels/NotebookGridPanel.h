#pragma once
#include <memory>
#include <string>

#include "GridRowOrder.h"
#include "GridStore.h"
#include "NotebookPanel.h"

class wxButton;
class wxGrid;
class wxGridEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class CGridStoreTable;

// What the DBC and WDB pages share: the name strip with a find field, the
// layout check's line, five header values (six on the WDB page), the
// "Grid Save ..." button and a read-only grid over a compact cell store,
// sorted by a click on a column title. Ctrl+F finds, F3 finds again, Ctrl+C
// copies the selected rows as tab-separated text.
class CNotebookGridPanel : public CNotebookPanel {
public:
    enum { ID_FIND_NEXT = 1120 };

    ~CNotebookGridPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnGridSave(wxCommandEvent& event);

    // Hands what the walk pushed so far to the grid; runs by itself once the
    // window is idle again, so a walk never redraws cell by cell.
    void SyncGrid();

    // What a click on a column title does: sorts by it, reverses, returns to the file's order.
    void SortByColumn(int column);
    // Moves the grid's cursor to the next cell holding text; false (and a message) when none does.
    bool FindNext(const wxString& text);
    // The selected rows (or the cursor's cell) as tab-separated text, also put on the clipboard.
    std::string CopySelection();

    // For tests and the benchmark.
    const CGridStore& Store() const { return store; }
    const CGridRowOrder& Order() const { return order; }
    wxGrid* Grid() const { return grid; }
    wxString HeaderValue(int index) const;
    wxString NameLabel() const;
    wxString LayoutNoteText() const;
    // The tooltip of a column's title: "References Map(ID)" for a foreign key; empty otherwise.
    wxString ColumnTip(int column) const;
    wxTextCtrl* FindField() const { return findField; }

    // What differs between the two pages.
    struct Look_t {
        const wxChar* labels[5];
        int saveButtonId;
        const char* saveMessage;
        bool versionDisabled;
        const wxChar* extraLabel;   // a sixth header value, or null
    };

protected:
    CNotebookGridPanel(wxWindow* parent, PanelType type, const wxString& title, const Look_t& look);

    void ShowHeaderValues();
    void ShowLayoutNote();
    // A new table: back to the file's order, then the grid follows the store.
    void GridChanged();
    void FitColumns();

    CGridStore store;
    CGridRowOrder order;

private:
    void OnLabelClick(wxGridEvent& event);
    void OnFindCommand(wxCommandEvent& event);
    void OnFindNextCommand(wxCommandEvent& event);
    void OnCopyCommand(wxCommandEvent& event);

    Look_t look;
    wxStaticBox* headerBox = nullptr;
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* findLabel = nullptr;
    wxTextCtrl* findField = nullptr;
    wxStaticText* noteLabel = nullptr;
    wxStaticText* labels[6] = {};
    wxTextCtrl* values[6] = {};
    wxPanel* spacer = nullptr;
    wxButton* saveButton = nullptr;
    wxGrid* grid = nullptr;
    CGridStoreTable* table = nullptr;   // owned by the grid
    bool syncPending = false;
};
