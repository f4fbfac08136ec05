#pragma once
#include <string>

class CGridStore;
class CGridRowOrder;

// Finding a text in a grid as it is shown: cell by cell along the rows,
// ignoring ASCII letter case, from the cell after the current one, round
// past the end to the start.
namespace GridSearch {

// On a match true, with row (as shown) and column moved to it.
bool FindNext(const CGridStore& store, const CGridRowOrder& order, const std::string& text, int& row, int& column);

} // namespace GridSearch
