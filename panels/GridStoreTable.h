#pragma once
#include <wx/grid.h>

class CGridStore;
class CGridRowOrder;

// Shows a grid store in a wxGrid without copying it: the grid asks for the
// cells it draws, so a table of millions of cells costs no more to show
// than the store itself. Rows show in the order's sequence.
class CGridStoreTable : public wxGridTableBase {
public:
    CGridStoreTable(const CGridStore& store, const CGridRowOrder& order) : store(store), order(order) {}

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
    const CGridRowOrder& order;
    int shownRows = 0;
    int shownCols = 0;
};
