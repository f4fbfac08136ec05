#pragma once
#include <wx/grid.h>

class CGridStore;

// Shows a grid store in a wxGrid without copying it: the grid asks for the
// cells it draws, so a table of millions of cells costs no more to show
// than the store itself.
class CGridStoreTable : public wxGridTableBase {
public:
    explicit CGridStoreTable(const CGridStore& store) : store(store) {}

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override {}
    bool IsEmptyCell(int row, int col) override;
    wxString GetColLabelValue(int col) override;

    // Tells the grid how the store's rows and columns changed since the last call.
    void Sync();

private:
    const CGridStore& store;
    int shownRows = 0;
    int shownCols = 0;
};
