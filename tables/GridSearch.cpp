#include "GridSearch.h"

#include "GridRowOrder.h"
#include "GridStore.h"

#include <algorithm>
#include <string_view>

namespace GridSearch {

namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Contains(std::string_view cell, const std::string& folded)
{
    if (folded.size() > cell.size())
        return false;
    return std::search(cell.begin(), cell.end(), folded.begin(), folded.end(),
                       [](char a, char b) { return Fold(a) == b; }) != cell.end();
}

} // namespace

bool FindNext(const CGridStore& store, const CGridRowOrder& order, const std::string& text, int& row, int& column)
{
    const int rows = store.RowCount();
    const int columns = store.ColumnCount();
    if (text.empty() || rows <= 0 || columns <= 0)
        return false;
    std::string folded = text;
    for (char& c : folded)
        c = Fold(c);
    const int64_t cells = int64_t(rows) * columns;
    int64_t start = (row < 0 || row >= rows || column < 0 || column >= columns) ? -1 : int64_t(row) * columns + column;
    for (int64_t step = 1; step <= cells; ++step) {
        const int64_t at = (start + step) % cells;
        const int shownRow = static_cast<int>(at / columns);
        const int shownColumn = static_cast<int>(at % columns);
        if (Contains(store.GetCell(order.FileRow(shownRow), shownColumn), folded)) {
            row = shownRow;
            column = shownColumn;
            return true;
        }
    }
    return false;
}

} // namespace GridSearch
