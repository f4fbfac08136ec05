#include "GridRowOrder.h"

#include "GridExport.h"
#include "GridStore.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A sort key: numbers before text, numbers by value, text byte by byte.
struct Key_t {
    bool isNumber;
    long double number;   // 64 bits of mantissa: every integer of the cells compares exactly
    std::string_view text;
};

Key_t MakeKey(std::string_view text, bool numeric)
{
    Key_t key{false, 0, text};
    if (numeric && (CGridExport::IsInteger(text) || CGridExport::IsReal(text))) {
        char buffer[72];
        if (text.size() < sizeof(buffer)) {
            text.copy(buffer, text.size());
            buffer[text.size()] = '\0';
            key.number = std::strtold(buffer, nullptr);
            key.isNumber = true;
        }
    }
    return key;
}

bool Less(const Key_t& a, const Key_t& b)
{
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    return a.text < b.text;
}

} // namespace

void CGridRowOrder::Click(const CGridStore& store, int clicked)
{
    if (clicked != column || direction == RO_FILE)
        Sort(store, clicked, RO_ASCENDING);
    else if (direction == RO_ASCENDING)
        Sort(store, clicked, RO_DESCENDING);
    else
        Reset();
}

void CGridRowOrder::Reset()
{
    direction = RO_FILE;
    column = -1;
    std::vector<int32_t>().swap(rows);
}

void CGridRowOrder::Sort(const CGridStore& store, int sortColumn, Direction sortDirection)
{
    if (sortDirection == RO_FILE || sortColumn < 0 || sortColumn >= store.ColumnCount()) {
        Reset();
        return;
    }
    const int count = store.RowCount();
    const bool numeric = store.ColumnKind(sortColumn) != GridText::Kind::Text;
    // One key per row, viewing the store's texts; the cells are not copied.
    std::vector<Key_t> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        keys.push_back(MakeKey(store.GetCell(r, sortColumn), numeric));

    rows.resize(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        rows[static_cast<size_t>(r)] = r;
    uint64_t made = 0;
    // Stable both ways: equal cells keep the file's order, reversed or not.
    if (sortDirection == RO_ASCENDING)
        std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
            ++made;
            return Less(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
            ++made;
            return Less(keys[static_cast<size_t>(b)], keys[static_cast<size_t>(a)]);
        });
    comparisons = made;
    direction = sortDirection;
    column = sortColumn;
}

int CGridRowOrder::FileRow(int shownRow) const
{
    if (direction == RO_FILE || shownRow < 0 || static_cast<size_t>(shownRow) >= rows.size())
        return shownRow;
    return rows[static_cast<size_t>(shownRow)];
}
