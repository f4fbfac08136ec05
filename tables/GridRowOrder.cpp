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

// The cells' own number forms ("-17", "2.50000", "1.00000e+10") read
// without the C library: up to 18 digits and a power of ten that doubles
// hold exactly, so one correctly rounded step keeps the order. Anything
// else goes the long way.
bool QuickNumber(std::string_view text, long double& number)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    const size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    i += negative ? 1 : 0;
    uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    bool any = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, any = true)
        if (mantissa != 0 || text[i] != '0') {
            if (++digits > 18)
                return false;
            mantissa = mantissa * 10 + uint64_t(text[i] - '0');
        }
    if (i < n && text[i] == '.') {
        for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i, any = true) {
            if (mantissa != 0 || text[i] != '0') {
                if (++digits > 18)
                    return false;
                mantissa = mantissa * 10 + uint64_t(text[i] - '0');
            }
            --scale;
        }
    }
    if (!any)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool down = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        int exponent = 0;
        bool expDigits = false;
        for (; i < n && text[i] >= '0' && text[i] <= '9' && exponent < 1000; ++i, expDigits = true)
            exponent = exponent * 10 + (text[i] - '0');
        if (!expDigits)
            return false;
        scale += down ? -exponent : exponent;
    }
    if (i != n || mantissa > (uint64_t(1) << 53) || scale < -22 || scale > 22)
        return false;
    double value = static_cast<double>(mantissa);
    value = scale < 0 ? value / powers[-scale] : value * powers[scale];
    number = negative ? -value : value;
    return true;
}

Key_t MakeKey(std::string_view text, bool numeric)
{
    Key_t key{false, 0, text};
    if (!numeric)
        return key;
    if (QuickNumber(text, key.number)) {
        key.isNumber = true;
    } else if (CGridExport::IsInteger(text) || CGridExport::IsReal(text)) {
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
