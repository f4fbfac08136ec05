#pragma once
#include <cstdint>
#include <vector>

class CGridStore;

// The order a grid shows its rows in: the file's, or sorted by one column
// (numbers as numbers, text byte by byte). It keeps row numbers only; the
// cells stay where the store keeps them.
class CGridRowOrder {
public:
    enum Direction { RO_FILE, RO_ASCENDING, RO_DESCENDING };

    // What a click on a column title does: the first click sorts by it, the
    // second reverses, the third returns to the file's order.
    void Click(const CGridStore& store, int column);
    void Sort(const CGridStore& store, int column, Direction direction);
    // Back to the file's order (also when the store got another table).
    void Reset();

    Direction GetDirection() const { return direction; }
    int Column() const { return column; }
    // The file row shown at row; the identity in the file's order.
    int FileRow(int shownRow) const;
    // The file rows in shown order, or null in the file's order.
    const std::vector<int32_t>* Order() const { return direction == RO_FILE ? nullptr : &rows; }
    // Comparisons the last sort made, for the benchmark.
    uint64_t LastComparisons() const { return comparisons; }

private:
    Direction direction = RO_FILE;
    int column = -1;
    std::vector<int32_t> rows;
    uint64_t comparisons = 0;
};
