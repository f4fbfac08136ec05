#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "TableTestSupport.h"
#include "RealData.h"

#include <cstring>

namespace {

using DbcFixtures::CWdbBuilder;
using DbcFixtures::DefinitionXml;

CWdbBuilder Cache()
{
    return CWdbBuilder("WTST", 12340, "enUS", 7, 2);
}

TEST(WdbWalk, TwoEntriesGiveTwoRowsAndNoEmptyRowAtTheEnd)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"t.wdb", "", {{0, "integer", "A"}, {1, "integer", "B"}, {2, "integer", "C"}}}}));
    run.Show("t.wdb", Cache().Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.prompt.messages.empty());
    EXPECT_TRUE(run.prompt.statuses.empty());
    ASSERT_EQ(run.grid.RowCount(), 2);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_EQ(run.Saved(), "A,B,C;\n1,2,3;\n4,5,6;\n");
    EXPECT_EQ(run.grid.HeaderValue(0), "WTST");
    EXPECT_EQ(run.grid.HeaderValue(2), "enUS");
    EXPECT_EQ(run.grid.HeaderValue(3), "7");
    EXPECT_EQ(run.grid.HeaderValue(4), "");
}

// A client cache's entry: its id, the length of what follows, then that.
std::string Frame(int32_t id, const std::string& payload)
{
    CWdbBuilder frame("", 0, "", 0, 0);
    frame.Int(id).Int(static_cast<int32_t>(payload.size())).Raw(payload);
    return frame.Bytes().substr(20);
}

std::string Ints(std::initializer_list<int32_t> values);

struct FramedCase {
    const char* label;
    std::vector<DbcFixtures::XmlField_t> fields;
    std::vector<std::vector<std::string>> rows;
};

class FramedEntries : public ::testing::TestWithParam<FramedCase> {};

// Three entries of 2, 3 and 1 values and the end marker: whatever the
// definition reads, each row starts at its entry.
TEST_P(FramedEntries, EachEntryStartsWhereTheStoredLengthsSayAndTheEndMarkerEndsTheWalk)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"f.wdb", "", GetParam().fields}}));
    const std::string entries =
        Frame(7, Ints({70, 71})) + Frame(8, Ints({80, 81, 82})) + Frame(9, Ints({90})) + Ints({0, 0});
    run.Show("f.wdb", Cache().Raw(entries).Bytes());
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.grid.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(run.Row(r), GetParam().rows[static_cast<size_t>(r)]) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, FramedEntries,
    ::testing::Values(
        FramedCase{"one_field_too_few",
                   {{0, "integer", "ID"}, {1, "integer", "Length"}, {2, "integer", "A"}},
                   {{"7", "8", "70"}, {"8", "12", "80"}, {"9", "4", "90"}}},
        FramedCase{"one_field_too_many",
                   {{0, "integer", "ID"}, {1, "integer", "Length"}, {2, "integer", "A"}, {3, "integer", "B"},
                    {4, "integer", "C"}},
                   {{"7", "8", "70", "71", "#ERROR"}, {"8", "12", "80", "81", "82"}, {"9", "4", "90", "#ERROR",
                                                                                      "#ERROR"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WdbWalk, ACacheOfOnlyTheEndMarkerShowsNoRows)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"e.wdb", "", {{0, "integer", "ID"}, {1, "integer", "Length"}}}}));
    run.Show("e.wdb", Cache().Int(0).Int(0).Bytes());
    EXPECT_EQ(run.grid.ColumnCount(), 2);
    EXPECT_EQ(run.grid.RowCount(), 0);
    EXPECT_TRUE(run.prompt.statuses.empty());
}

TEST(WdbWalk, ACacheCutShortShowsWhatItHoldsAndSaysSo)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"c.wdb", "", {{0, "integer", "ID"}, {1, "integer", "Length"}, {2, "integer", "A"},
                                                   {3, "integer", "B"}}}}));
    const std::string entries = Frame(7, Ints({70, 71})) + Frame(8, Ints({80, 81})) + Frame(9, Ints({90, 91}));
    run.Show("c.wdb", Cache().Raw(entries.substr(0, entries.size() - 4)).Bytes());
    ASSERT_EQ(run.grid.RowCount(), 3);
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"8", "8", "80", "81"}));
    EXPECT_EQ(run.Row(2), (std::vector<std::string>{"9", "8", "90", "#ERROR"}));
    EXPECT_EQ(run.prompt.statuses, std::vector<std::string>{"Damaged WDB file: the file ends inside entry 3."});
}

TEST(WdbWalk, TrailingShortEntryShowsWhatCouldBeRead)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"t.wdb", "", {{0, "integer", "A"}, {1, "cstring", "Name"}, {2, "byte", "L"}}}}));
    run.Show("t.wdb", Cache().Int(1).CString("one").Byte(9).Int(2).Bytes());
    ASSERT_EQ(run.grid.RowCount(), 2);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "one", "9"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"2", "#ERROR", "#ERROR"}));    EXPECT_EQ(run.prompt.statuses, std::vector<std::string>{"Damaged WDB file: the file ends inside entry 2."});
}

struct AmountCase {
    const char* label;
    int amount;
    int skipByte;
    int skippedInts;   // 4-byte values lying between the amount and the next field
};

class AmountSkips : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountSkips, SkipAmountPlusOneUnits)
{
    const AmountCase& c = GetParam();
    TableRun run;
    run.Definitions(DefinitionXml({{"a.wdb", "", {{0, "amount", "Count", c.skipByte}, {1, "integer", "After"}}}}));
    CWdbBuilder cache = Cache();
    cache.Int(c.amount);
    for (int i = 0; i < c.skippedInts; ++i)
        cache.Int(-100 - i);
    cache.Int(77);
    run.Show("a.wdb", cache.Bytes());
    ASSERT_GE(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{std::to_string(c.amount), "77"}));
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountSkips,
                         ::testing::Values(AmountCase{"two_by_four", 2, 4, 3}, AmountCase{"skip_unit_zero", 2, 0, 0},
                                           AmountCase{"minus_one", -1, 4, 0}, AmountCase{"zero", 0, 8, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WdbWalk, WithoutDefinitionShowsTheMessageAndAnEmptyGrid)
{
    TableRun run;
    run.grid.SetColumns(2, nullptr);   // an earlier table on the page
    run.grid.AppendRow();
    run.grid.SetCell(0, 0, "old");
    run.Show("none.wdb", Cache().Int(1).Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.prompt.messages, std::vector<std::string>{"WDB field is NOT defined."});
    EXPECT_EQ(run.grid.ColumnCount(), 0);
    EXPECT_EQ(run.grid.RowCount(), 0);
    EXPECT_EQ(run.Saved(), "");
    EXPECT_EQ(run.grid.HeaderValue(0), "WTST");
}

TEST(WdbWalk, GapInTheDefinitionStopsAtTheFirstRow)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"g.wdb", "", {{0, "integer", "A"}, {2, "integer", "C"}}}}));
    run.Show("g.wdb", Cache().Int(1).Int(2).Int(3).Int(4).Bytes());
    EXPECT_EQ(run.prompt.messages, std::vector<std::string>{"Field is NOT defined."});
    ASSERT_EQ(run.grid.ColumnCount(), 2);
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"A", "B"}));   // B: the grid's own label
    ASSERT_EQ(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(run.Saved(), "A,B;\n1,;\n");
}

TEST(WdbWalk, ColumnsWithoutTitleKeepTheGridLabels)
{
    TableRun run;
    // Position 5 lies outside the three columns; the column it would have had keeps its label.
    run.Definitions(DefinitionXml({{"l.wdb", "", {{0, "integer", "Id"}, {1, "integer", "Two"}, {5, "integer", "Far"}}}}));
    run.Show("l.wdb", Cache().Int(1).Int(2).Bytes());
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"Id", "Two", "C"}));
    EXPECT_EQ(run.prompt.messages, std::vector<std::string>{"Field is NOT defined."});
}

// Definitions that would make the walk read no bytes per entry must still end.
struct EndlessCase {
    const char* label;
    std::vector<DbcFixtures::XmlField_t> fields;
    std::string entries;
    int maxRows;
};

class WalksThatMustEnd : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(WalksThatMustEnd, End)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"e.wdb", "", GetParam().fields}}));
    run.Show("e.wdb", Cache().Raw(GetParam().entries).Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_LE(run.grid.RowCount(), GetParam().maxRows);
}

std::string Ints(std::initializer_list<int32_t> values)
{
    CWdbBuilder bytes("", 0, "", 0, 0);
    for (int32_t v : values)
        bytes.Int(v);
    return bytes.Bytes().substr(20);
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, WalksThatMustEnd,
    ::testing::Values(
        EndlessCase{"empty_field_map", {}, Ints({1, 2, 3}), 0},
        // -3 seeks 8 bytes back over the amount and the header's last value.
        EndlessCase{"amount_below_minus_one", {{0, "amount", "Back", 4}, {1, "integer", "X"}}, Ints({-3, 5}), 1},
        EndlessCase{"amount_huge_skip", {{0, "amount", "Far", 2000000000}}, Ints({5, 6}), 1},
        // A string field returns the reader to offset 24 after every entry.
        EndlessCase{"string_field", {{0, "string", "S"}}, Ints({0, 0, 0}), 2},
        EndlessCase{"string_then_integer", {{0, "string", "S"}, {1, "integer", "I"}}, Ints({0, 7, 0}), 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WdbWalk, AmountBelowMinusOneEndsWhereTheEntryMadeNoProgress)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"b.wdb", "", {{0, "amount", "Back", 4}}}}));
    // -2 skips one unit back: the entry ends where it began.
    run.Show("b.wdb", Cache().Int(-2).Int(9).Bytes());
    ASSERT_EQ(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"-2"}));
}

TEST(WdbWalk, RealCacheWithOneIntegerFieldShowsEachEntrysId)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    run.Definitions(DefinitionXml({{"npccache.wdb", "", {{0, "integer", "Word"}}}}));
    run.result = TableFile::Show(TableFile::TF_WDB, VELLUM_REALDATA_DIR "/wdb/npccache.wdb", false, run.fields,
                                 &run.grid, &run.grid, &run.prompt);
    EXPECT_EQ(run.result, 0);
    // The 3.3.5 client's header is 24 bytes; then id, length and bytes per
    // entry up to the end marker.
    const std::string bytes = ReadFileBytes(VELLUM_REALDATA_DIR "/wdb/npccache.wdb");
    std::vector<std::string> ids;
    for (size_t at = 24; at + 8 <= bytes.size();) {
        uint32_t id, length;
        std::memcpy(&id, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 4);
        if (id == 0 && length == 0)
            break;
        ids.push_back(std::to_string(id));
        at += 8 + length;
    }
    ASSERT_GT(ids.size(), 1u);
    ASSERT_EQ(run.grid.RowCount(), static_cast<int>(ids.size()));
    EXPECT_EQ(run.grid.GetCell(0, 0), "580");
    for (int r = 0; r < run.grid.RowCount(); ++r)
        ASSERT_EQ(run.grid.GetCell(r, 0), ids[static_cast<size_t>(r)]) << "row " << r;
    EXPECT_TRUE(run.prompt.statuses.empty());
    EXPECT_EQ(run.grid.HeaderValue(0), "WNPC");
    EXPECT_EQ(run.grid.HeaderValue(5), "257");
}

TEST(WdbWalk, RealItemNameCacheReadsItsFirstEntryWithAPlainDefinition)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    run.Definitions(DefinitionXml({{"itemnamecache.wdb", "",
                                    {{0, "integer", "ID"}, {1, "integer", "Length"}, {2, "cstring", "Name"},
                                     {3, "integer", "InventoryType"}}}}));
    run.result = TableFile::Show(TableFile::TF_WDB, VELLUM_REALDATA_DIR "/wdb/itemnamecache.wdb", false, run.fields,
                                 &run.grid, &run.grid, &run.prompt);
    EXPECT_EQ(run.result, 0);
    ASSERT_GE(run.grid.RowCount(), 2);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"16685", "20", "Magister's Belt", "6"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"16683", "24", "Magister's Bindings", "9"}));
    EXPECT_EQ(run.grid.HeaderValue(1), "12340");
    EXPECT_EQ(run.grid.HeaderValue(5), "257");
}

TEST(WdbWalk, RealHeaderOnlyCache)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    run.Definitions(DefinitionXml({{"empty_itemcache.wdb", "", {{0, "integer", "A"}, {1, "integer", "B"}}}}));
    run.result = TableFile::Show(TableFile::TF_WDB, VELLUM_REALDATA_DIR "/wdb/empty_itemcache.wdb", false, run.fields,
                                 &run.grid, &run.grid, &run.prompt);
    // After the 24-byte header, only the zero entry that ends every cache file.
    EXPECT_EQ(run.grid.ColumnCount(), 2);
    EXPECT_EQ(run.grid.RowCount(), 0);
    EXPECT_TRUE(run.prompt.statuses.empty());
}

} // namespace

namespace {

TEST(WdbWalk, TheWdbxEditorsDefinitionReadsTheRealCreatureCacheEntryByEntry)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    ASSERT_EQ(run.fields.Load(VELLUM_REALDATA_DIR "/wdb/WDBXEditor_WDB.xml", false), 0);
    const std::string path = VELLUM_REALDATA_DIR "/wdb/creaturecache.wdb";
    run.ShowFile(path);
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.prompt.messages.empty());
    ASSERT_GT(run.grid.ColumnCount(), 3);
    EXPECT_EQ(run.grid.ColumnTitle(0), "Entry");
    EXPECT_EQ(run.grid.ColumnTitle(1), "Length");
    EXPECT_EQ(run.grid.ColumnTitle(2), "Name");
    EXPECT_EQ(run.Row(0)[2], "Swift Green Hawkstrider");
    // Every row starts at its own entry: the ids and lengths are the frames'.
    const std::string bytes = ReadFileBytes(path);
    int row = 0;
    for (size_t at = 24; at + 8 <= bytes.size(); ++row) {
        uint32_t id, length;
        std::memcpy(&id, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 4);
        if (id == 0 && length == 0)
            break;
        ASSERT_LT(row, run.grid.RowCount());
        EXPECT_EQ(run.grid.GetCell(row, 0), std::to_string(id)) << "row " << row;
        EXPECT_EQ(run.grid.GetCell(row, 1), std::to_string(length)) << "row " << row;
        at += 8 + length;
    }
    EXPECT_GT(row, 2);
    EXPECT_EQ(run.grid.RowCount(), row);
}

TEST(FieldManager, TheWdbxEditorsDbcDefinitionLaysOutTheRealMapTable)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    ASSERT_EQ(run.fields.Load(VELLUM_REALDATA_DIR "/dbc/defs/WDBXEditor_WotLK_3.3.5_12340.xml", false), 0);
    run.ShowFile(VELLUM_REALDATA_DIR "/dbc/Map.dbc");
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.prompt.messages.empty());
    EXPECT_EQ(run.grid.ColumnCount(), 66);   // the file's field count
    EXPECT_EQ(run.grid.ColumnTitle(0), "ID");
    EXPECT_EQ(run.grid.GetCell(0, 0), "0");
    EXPECT_EQ(run.grid.GetCell(0, 1), "Azeroth");
}

} // namespace
