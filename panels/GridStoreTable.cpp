#include "GridStoreTable.h"

#include "GridRowOrder.h"
#include "GridStore.h"
#include "WxText.h"

int CGridStoreTable::GetNumberRows()
{
    return shownRows;
}

int CGridStoreTable::GetNumberCols()
{
    return shownCols;
}

wxString CGridStoreTable::GetValue(int row, int col)
{
    const std::string_view text = store.GetCell(order.FileRow(row), col);
    return WxText::ToWx(std::string(text));
}

bool CGridStoreTable::IsEmptyCell(int row, int col)
{
    return store.GetCell(order.FileRow(row), col).empty();
}

wxString CGridStoreTable::GetColLabelValue(int col)
{
    return WxText::ToWx(store.ColumnTitle(col));
}

void CGridStoreTable::Sync()
{
    wxGrid* grid = GetView();
    const int rows = store.RowCount();
    const int cols = store.ColumnCount();
    // The grid keeps its own counts; it learns of changes only through these messages.
    // For deletions the message carries position and count, for appends the count alone.
    auto notify = [&](int id, int first, int second) {
        const bool appended = id == wxGRIDTABLE_NOTIFY_ROWS_APPENDED || id == wxGRIDTABLE_NOTIFY_COLS_APPENDED;
        const int count = appended ? first : second;
        shownRows = id == wxGRIDTABLE_NOTIFY_ROWS_DELETED ? shownRows - count
                  : id == wxGRIDTABLE_NOTIFY_ROWS_APPENDED ? shownRows + count : shownRows;
        shownCols = id == wxGRIDTABLE_NOTIFY_COLS_DELETED ? shownCols - count
                  : id == wxGRIDTABLE_NOTIFY_COLS_APPENDED ? shownCols + count : shownCols;
        if (grid) {
            wxGridTableMessage message(this, id, first, second);
            grid->ProcessTableMessage(message);
        }
    };
    if (shownRows > 0)
        notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shownRows);
    if (shownCols > 0)
        notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, shownCols);
    if (cols > 0)
        notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols, 0);
    if (rows > 0)
        notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows, 0);
    if (grid)
        grid->ForceRefresh();
}
