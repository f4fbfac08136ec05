#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "MPQDBCObject.h"
#include "TableTestSupport.h"
#include "RealData.h"

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::DefinitionXml;

const char* const NotDefined = "DBC Field NOT defined && FieldSize != 4.";

CDbcBuilder Counting(int records, int fields, int recordSize)
{
    CDbcBuilder table(fields, recordSize);
    int value = 0;
    for (int r = 0; r < records; ++r) {
        table.Record();
        for (int f = 0; f < recordSize / 4; ++f)
            table.Int(value++);
    }
    return table;
}

TEST(DbcWalk, WithoutDefinitionShowsSignedIntegerColumns)
{
    TableRun run;
    CDbcBuilder table(8, 32);
    for (int r = 0; r < 10; ++r) {
        table.Record();
        for (int f = 0; f < 8; ++f)
            table.Int(f == 7 ? -r : r * 8 + f);
    }
    run.Show("Plain.dbc", table.Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.prompt.messages.empty());
    ASSERT_EQ(run.grid.ColumnCount(), 8);
    ASSERT_EQ(run.grid.RowCount(), 10);
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"Field_0", "Field_1", "Field_2", "Field_3", "Field_4",
                                                      "Field_5", "Field_6", "Field_7"}));
    EXPECT_EQ(run.Row(3), (std::vector<std::string>{"24", "25", "26", "27", "28", "29", "30", "-3"}));
    EXPECT_EQ(run.grid.HeaderValue(0), "WDBC");
    EXPECT_EQ(run.grid.HeaderValue(1), "10");
    EXPECT_EQ(run.grid.HeaderValue(2), "8");
    EXPECT_EQ(run.grid.HeaderValue(3), "32");
}

TEST(DbcWalk, UndefinedColumnsReadFourBytesWhateverTheWidth)
{
    // recordSize 36 over 8 fields is still width 4: no message, rows drift by 4 bytes.
    TableRun run;
    run.Show("Drift.dbc", Counting(10, 8, 36).Bytes());
    EXPECT_TRUE(run.prompt.messages.empty());
    ASSERT_EQ(run.grid.RowCount(), 10);
    EXPECT_EQ(run.Row(0)[0], "0");
    EXPECT_EQ(run.Row(1)[0], "8");   // the record starts at value 9; the walk is 4 bytes behind
    EXPECT_EQ(run.Row(2)[0], "16");
}

TEST(DbcWalk, WithoutDefinitionAndWidthNotFourShowsTheMessageAndAnEmptyGrid)
{
    TableRun run;
    run.grid.SetColumns(2, nullptr);   // an earlier table on the page
    run.grid.AppendRow();
    run.grid.SetCell(0, 0, "old");
    run.Show("Bytes.dbc", CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.prompt.messages, std::vector<std::string>{NotDefined});
    // Its rows do not stay under the new table's name, nor go into its saved text.
    EXPECT_EQ(run.grid.ColumnCount(), 0);
    EXPECT_EQ(run.grid.RowCount(), 0);
    EXPECT_EQ(run.Saved(), "");
    EXPECT_EQ(run.grid.HeaderValue(3), "2");   // the header is shown all the same
}

TEST(DbcWalk, RealTableWithByteFieldsNeedsADefinition)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    run.result = TableFile::Show(TableFile::TF_DBC, VELLUM_REALDATA_DIR "/dbc/CharBaseInfo.dbc", false, run.fields,
                                 &run.grid, &run.grid, &run.prompt);
    EXPECT_EQ(run.prompt.messages, std::vector<std::string>{NotDefined});

    TableRun defined;
    defined.Definitions(DefinitionXml({{"CharBaseInfo.dbc", "", {{0, "byte", "Race"}, {1, "byte", "Class"}}}}));
    defined.result = TableFile::Show(TableFile::TF_DBC, VELLUM_REALDATA_DIR "/dbc/CharBaseInfo.dbc", false,
                                     defined.fields, &defined.grid, &defined.grid, &defined.prompt);
    EXPECT_TRUE(defined.prompt.messages.empty());
    ASSERT_EQ(defined.grid.RowCount(), 111);
    EXPECT_EQ(defined.Titles(), (std::vector<std::string>{"Race", "Class"}));
    for (int r = 0; r < 111; ++r)
        for (const std::string& cell : defined.Row(r))
            EXPECT_NE(cell, "#ERROR");
}

TEST(DbcWalk, DefinitionTitlesOnlyTheColumnsItNames)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"T.dbc", "", {{0, "integer", "ID"}, {3, "float", "Scale"}, {9, "integer", "Far"}}}}));
    run.Show("T.dbc", Counting(1, 8, 32).Bytes());
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"ID", "Field_1", "Field_2", "Scale", "Field_4", "Field_5",
                                                      "Field_6", "Field_7"}));
}

TEST(DbcWalk, StringFieldReadsTheBlockAndRealignsTheReader)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"S.dbc", "", {{1, "string", "Name"}}}}));
    CDbcBuilder table(3, 12);
    table.Record().Int(1).String("Ash").Int(10);
    table.Record().Int(2).String("Birch, tall").Int(20);
    table.Record().Int(3).String("").Int(30);
    run.Show("S.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 3);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "Ash", "10"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"2", "Birch, tall", "20"}));
    EXPECT_EQ(run.Row(2), (std::vector<std::string>{"3", "", "30"}));
    EXPECT_EQ(run.Saved(), "Field_0,Name,Field_2;\n1,Ash,10;\n2,Birch, tall,20;\n3,,30;\n");
}

TEST(DbcWalk, StringFieldMovesTheReaderBackWhenColumnsAreNotFourBytesWide)
{
    // Width 5: the undefined column reads 4 bytes but the bookkeeping moves 5,
    // so the string field returns the reader one byte further on.
    TableRun run;
    run.Definitions(DefinitionXml({{"W.dbc", "", {{1, "string", "Name"}}}}));
    CDbcBuilder table(3, 15);
    table.Record().Int(11).String("txt").Byte(0xEE).Int(33).Raw(std::string(2, '\0'));
    run.Show("W.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"11", "txt", "33"}));
}

TEST(DbcWalk, StringFieldAfterACStringReturnsToTheBookkeepingOffset)
{
    // cstring fields have size 0: the string field after one moves the reader
    // back to fieldOffset + 4, and the next record's text starts there.
    TableRun run;
    run.Definitions(DefinitionXml({{"C.dbc", "", {{0, "cstring", "Text"}, {1, "string", "Name"}}}}));
    CDbcBuilder table(2, 7);
    table.Record().Raw(std::string("ab\0", 3)).String("X");
    table.Record().Raw(std::string("\x05\0\0\0\0\0\0", 7));
    run.Show("C.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 2);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"ab", "X"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"", "#ERROR"}));
}

TEST(DbcWalk, FailedReadMakesErrorCellsThenZeroesForUndefinedColumns)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"E.dbc", "", {{0, "string", "Name"}, {1, "integer", "Value"}}}}));
    CDbcBuilder table(3, 12);
    table.Record().String("ok").Int(5).Int(6);
    table.Record().Offset(100000).Int(7).Int(8);   // past the end of the file
    table.Record().String("ok").Int(9).Int(10);
    run.Show("E.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 3);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"ok", "5", "6"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"#ERROR", "#ERROR", "0"}));
    EXPECT_EQ(run.Row(2), (std::vector<std::string>{"#ERROR", "#ERROR", "0"}));
}

TEST(DbcWalk, SwitchedOffOrDifferentlyCasedDefinitionsDoNotApply)
{
    for (const bool switchOff : {true, false}) {
        TableRun run;
        run.Definitions(DefinitionXml({{"Case.dbc", "", {{0, "float", "F"}}}}));
        if (switchOff) {
            ASSERT_EQ(run.fields.SetEnabled("Case.dbc", false), 0);
        }
        run.Show(switchOff ? "Case.dbc" : "case.dbc", Counting(2, 2, 8).Bytes());
        EXPECT_EQ(run.Titles(), (std::vector<std::string>{"Field_0", "Field_1"}));
        EXPECT_EQ(run.Row(1)[0], "2");
    }
}

TEST(DbcWalk, EveryDefinedTypeInOneRecord)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"All.dbc", "", {{0, "integer", "I"}, {1, "float", "F"}, {2, "bit", "B"},
                                                     {3, "byte", "Y"}, {4, "string", "S"}, {5, "amount", "A"}}}}));
    CDbcBuilder table(6, 21);
    table.Record().Int(-7).Float(0.5f).Int(5).Byte(200).String("txt").Int(3);
    run.Show("All.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"-7", "0.500000", "00000101B", "200", "txt", "3"}));
}

TEST(DbcWalk, DefinitionsBeyondTheFieldCountAreIgnored)
{
    TableRun run;
    run.Definitions(DefinitionXml({{"Few.dbc", "", {{-3, "integer", "Neg"}, {2, "integer", "Two"}}}}));
    run.Show("Few.dbc", Counting(2, 2, 8).Bytes());
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"Field_0", "Field_1"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"2", "3"}));
}

TEST(DbcWalk, NegativeRecordCountShowsNoRows)
{
    TableRun run;
    run.Show("Neg.dbc", Counting(2, 2, 8).RecordCount(-2).Bytes());
    EXPECT_EQ(run.grid.ColumnCount(), 2);
    EXPECT_EQ(run.grid.RowCount(), 0);
}

TEST(DbcWalk, ZeroFieldCountHasNoColumnsAndNoMessage)
{
    TableRun run;
    run.Show("Zero.dbc", CDbcBuilder(0, 4).Record().Int(1).Record().Int(2).Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.prompt.messages.empty());
    EXPECT_EQ(run.grid.ColumnCount(), 0);
    EXPECT_EQ(run.Saved(), "");
}

TEST(DbcWalk, NoPanelMeansNothingHappens)
{
    TableRun run;
    const std::string path = run.dir.Write("T.dbc", CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes());
    CMPQDBCObject table(&run.prompt);
    ASSERT_EQ(table.Open(path, false), 0);
    EXPECT_EQ(table.ShowHeader(), 0);
    EXPECT_EQ(table.ShowRecords(run.fields), 0);
    EXPECT_TRUE(run.prompt.messages.empty());
}

TEST(DbcWalk, ShortHeaderFailsTheShow)
{
    TableRun run;
    run.Show("Short.dbc", std::string(19, 'x'));
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.grid.ColumnCount(), 0);
}

TEST(DbcWalk, EmptyTableOfExactlyTwentyBytes)
{
    TableRun run;
    run.Show("Empty.dbc", CDbcBuilder(3, 12).StringSize(0).Bytes().substr(0, 20));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.ColumnCount(), 3);
    EXPECT_EQ(run.grid.RowCount(), 0);
    EXPECT_EQ(run.Saved(), "Field_0,Field_1,Field_2;\n");
}

// Header counts far beyond the file: rows and columns stay bounded by what
// the file can hold instead of flooding the grid.
struct BogusCase {
    const char* label;
    int32_t records;
    int32_t fields;
    int32_t recordSize;
    int maxRows;
    int maxColumns;
};

class BogusCounts : public ::testing::TestWithParam<BogusCase> {};

TEST_P(BogusCounts, StayBoundedByTheFile)
{
    const BogusCase& c = GetParam();
    TableRun run;
    run.Definitions(DefinitionXml({{"Bogus.dbc", "", {{0, "integer", "A"}, {1, "byte", "B"}, {2, "cstring", "C"}}}}));
    CDbcBuilder table(c.fields, c.recordSize);
    table.RecordCount(c.records);
    for (int i = 0; i < 16; ++i)
        table.Int(i);
    run.Show("Bogus.dbc", table.Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_LE(run.grid.RowCount(), c.maxRows);
    EXPECT_LE(run.grid.ColumnCount(), c.maxColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BogusCounts,
    ::testing::Values(BogusCase{"huge_record_count", 2000000000, 4, 16, 5, 4},
                      BogusCase{"zero_record_size", 2000000000, 4, 0, 66, 4},
                      BogusCase{"negative_record_size", 2000000000, 4, -16, 66, 4},
                      BogusCase{"huge_field_count", 3, 2000000000, 2000000000, 3, 65536},
                      BogusCase{"more_fields_than_bytes", 1000, 60000, 4, 1, 65536},
                      BogusCase{"no_fields_many_records", 2000000000, 0, 4, 17, 0},
                      BogusCase{"overflowing_product", 0x40000000, 4, 0x40000000, 1, 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DbcWalk, MinimumIntAndMinusOneDoNotTrapTheDivision)
{
    TableRun run;
    CDbcBuilder table(-1, INT32_MIN);
    run.Show("Trap.dbc", table.Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.ColumnCount(), 0);
}

TEST(DbcWalk, RealTableWithStringAndFloatDefinitions)
{
    VELLUM_REQUIRE_REALDATA();
    TableRun run;
    run.Definitions(DefinitionXml({{"ZoneMusic.dbc", "", {{0, "integer", "ID"}, {1, "string", "SetName"}}},
                                   {"CreatureFamily.dbc", "", {{1, "float", "MinScale"}, {3, "float", "MaxScale"}}}}));
    run.result = TableFile::Show(TableFile::TF_DBC, VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc", false, run.fields,
                                 &run.grid, &run.grid, &run.prompt);
    ASSERT_EQ(run.grid.RowCount(), 369);
    ASSERT_EQ(run.grid.ColumnCount(), 8);
    bool found = false;
    for (int r = 0; r < run.grid.RowCount(); ++r) {
        if (run.grid.GetCell(r, 0) == "2") {
            EXPECT_EQ(run.grid.GetCell(r, 1), "Zone-EvilForest");
            found = true;
        }
        EXPECT_NE(run.grid.GetCell(r, 1), "#ERROR");
    }
    EXPECT_TRUE(found);

    TableRun floats;
    floats.Definitions(DefinitionXml({{"CreatureFamily.dbc", "", {{1, "float", "MinScale"}, {3, "float", "MaxScale"}}}}));
    floats.result = TableFile::Show(TableFile::TF_DBC, VELLUM_REALDATA_DIR "/dbc/CreatureFamily.dbc", false,
                                    floats.fields, &floats.grid, &floats.grid, &floats.prompt);
    ASSERT_EQ(floats.grid.RowCount(), 40);
    EXPECT_EQ(floats.grid.GetCell(0, 0), "1");
    EXPECT_EQ(floats.grid.GetCell(0, 1), "0.700000");
    EXPECT_EQ(floats.grid.GetCell(0, 3), "1.00000");
}

TEST(DbcWalk, EveryRealTableWalksWithoutDefinitions)
{
    VELLUM_REQUIRE_REALDATA();
    const char* const Tables[] = {"ChrClasses.dbc", "ChrRaces.dbc", "CreatureFamily.dbc", "CurrencyTypes.dbc",
                                  "FactionGroup.dbc", "ItemClass.dbc", "LockType.dbc", "Map.dbc",
                                  "ZoneMusic.dbc", "gtChanceToMeleeCritBase.dbc"};
    for (const char* name : Tables) {
        TableRun run;
        CFileBuffer probe;
        ASSERT_EQ(probe.Open(std::string(VELLUM_REALDATA_DIR "/dbc/") + name), 0);
        MPQData::CDBCHeader header;
        ASSERT_EQ(header.Read(probe), 0);
        run.result = TableFile::Show(TableFile::TF_DBC, std::string(VELLUM_REALDATA_DIR "/dbc/") + name, false,
                                     run.fields, &run.grid, &run.grid, &run.prompt);
        EXPECT_EQ(run.result, 0) << name;
        EXPECT_TRUE(run.prompt.messages.empty()) << name;
        EXPECT_EQ(run.grid.RowCount(), header.recordCount) << name;
        EXPECT_EQ(run.grid.ColumnCount(), header.fieldCount) << name;
    }
}

} // namespace
