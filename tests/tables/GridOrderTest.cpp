#include <gtest/gtest.h>

#include "GridExport.h"
#include "GridRowOrder.h"
#include "GridSearch.h"
#include "GridStore.h"

namespace {

// A store filled the way the walks fill it.
struct Grid {
    CGridStore store;
    Grid(const std::vector<GridColumn_t>& columns, const std::vector<std::vector<std::string>>& rows)
    {
        store.SetColumns(columns);
        for (size_t r = 0; r < rows.size(); ++r) {
            store.AppendRow();
            for (size_t c = 0; c < rows[r].size(); ++c)
                store.SetCell(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
        }
    }
    std::vector<std::string> Column(const CGridRowOrder& order, int column) const
    {
        std::vector<std::string> cells;
        for (int r = 0; r < store.RowCount(); ++r)
            cells.emplace_back(store.GetCell(order.FileRow(r), column));
        return cells;
    }
};

const std::vector<GridColumn_t> Columns = {{"ID", GridText::Kind::Integer},
                                           {"Weight", GridText::Kind::Real},
                                           {"Name", GridText::Kind::Text}};

Grid Sample()
{
    return Grid(Columns, {{"10", "2.50000", "beta"},
                          {"9", "-1.00000", "Alpha"},
                          {"#ERROR", "1.00000e+10", "alpha"},
                          {"-3", "0.500000", "beta"},
                          {"9223372036854775807", "nan", "Beta"},
                          {"9223372036854775806", "2.50000", "a"}});
}

TEST(GridRowOrder, ClicksSortNumbersAsNumbersThenReverseThenReturnToTheFileOrder)
{
    Grid grid = Sample();
    CGridRowOrder order;
    order.Click(grid.store, 0);
    EXPECT_EQ(order.GetDirection(), CGridRowOrder::RO_ASCENDING);
    // Numbers by value, integers beyond double precision exactly; what is no number last.
    EXPECT_EQ(grid.Column(order, 0), (std::vector<std::string>{"-3", "9", "10", "9223372036854775806",
                                                              "9223372036854775807", "#ERROR"}));
    order.Click(grid.store, 0);
    EXPECT_EQ(order.GetDirection(), CGridRowOrder::RO_DESCENDING);
    EXPECT_EQ(grid.Column(order, 0), (std::vector<std::string>{"#ERROR", "9223372036854775807",
                                                              "9223372036854775806", "10", "9", "-3"}));
    order.Click(grid.store, 0);
    EXPECT_EQ(order.GetDirection(), CGridRowOrder::RO_FILE);
    EXPECT_EQ(order.Order(), nullptr);
    EXPECT_EQ(grid.Column(order, 0)[0], "10");
}

TEST(GridRowOrder, EqualCellsKeepTheFileOrderBothWays)
{
    Grid grid = Sample();
    CGridRowOrder order;
    order.Click(grid.store, 1);
    EXPECT_EQ(grid.Column(order, 1), (std::vector<std::string>{"-1.00000", "0.500000", "2.50000", "2.50000",
                                                              "1.00000e+10", "nan"}));
    EXPECT_EQ(grid.Column(order, 2)[2], "beta");   // the first 2.5 in the file comes first
    order.Click(grid.store, 1);
    EXPECT_EQ(grid.Column(order, 2)[2], "beta");   // and still first among equals when reversed
    EXPECT_EQ(grid.Column(order, 2)[3], "a");
}

TEST(GridRowOrder, TextSortsByteByByteAndAnotherColumnStartsOver)
{
    Grid grid = Sample();
    CGridRowOrder order;
    order.Click(grid.store, 0);
    order.Click(grid.store, 2);
    EXPECT_EQ(order.GetDirection(), CGridRowOrder::RO_ASCENDING);
    EXPECT_EQ(order.Column(), 2);
    EXPECT_EQ(grid.Column(order, 2), (std::vector<std::string>{"Alpha", "Beta", "a", "alpha", "beta", "beta"}));
    EXPECT_GT(order.LastComparisons(), 0u);
}

TEST(GridSearch, FindsTheNextCellAsShownIgnoringCaseAndWrapsAround)
{
    Grid grid = Sample();
    CGridRowOrder order;
    int row = -1, column = -1;
    ASSERT_TRUE(GridSearch::FindNext(grid.store, order, "ALPHA", row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    ASSERT_TRUE(GridSearch::FindNext(grid.store, order, "ALPHA", row, column));
    EXPECT_EQ(row, 2);
    ASSERT_TRUE(GridSearch::FindNext(grid.store, order, "ALPHA", row, column));
    EXPECT_EQ(row, 1);   // round past the end
    EXPECT_FALSE(GridSearch::FindNext(grid.store, order, "gamma", row, column));
    EXPECT_EQ(row, 1);   // a miss moves nothing

    order.Click(grid.store, 2);   // Alpha, Beta, a, alpha, ...
    row = column = -1;
    ASSERT_TRUE(GridSearch::FindNext(grid.store, order, "e+10", row, column));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
}

TEST(GridStore, CopiesRowsAsTabSeparatedText)
{
    Grid grid(Columns, {{"1", "0.5", "plain"}, {"2", "1.5", "tab\there, \"quoted\"\nnext line"}});
    EXPECT_EQ(grid.store.CopyText({1, 0}, 0, 2),
              "2\t1.5\t\"tab\there, \"\"quoted\"\"\nnext line\"\n1\t0.5\tplain\n");
    EXPECT_EQ(grid.store.CopyText({0}, 2, 2), "plain\n");
    EXPECT_EQ(grid.store.CopyText({0}, 3, 5), "");
}

struct LiteralCase {
    const char* text;
    bool integer;
    bool real;
};

class NumberLiterals : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(NumberLiterals, AreTheFormsTheCellsWrite)
{
    EXPECT_EQ(CGridExport::IsInteger(GetParam().text), GetParam().integer) << GetParam().text;
    EXPECT_EQ(CGridExport::IsReal(GetParam().text), GetParam().real) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberLiterals,
    ::testing::Values(LiteralCase{"0", true, true}, LiteralCase{"-17", true, true}, LiteralCase{"007", false, true},
                      LiteralCase{"18446744073709551615", true, true}, LiteralCase{"18446744073709551616", false, true},
                      LiteralCase{"-9223372036854775808", true, true}, LiteralCase{"-9223372036854775809", false, true},
                      LiteralCase{"2.50000", false, true}, LiteralCase{"123456.", false, true},
                      LiteralCase{"1.00000e+10", false, true}, LiteralCase{"nan", false, false},
                      LiteralCase{"-inf", false, false}, LiteralCase{"0x10", false, false},
                      LiteralCase{" 1", false, false}, LiteralCase{"", false, false},
                      LiteralCase{"#ERROR", false, false}, LiteralCase{"00000101B", false, false}));

} // namespace
