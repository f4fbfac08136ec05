#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "DBCHeader.h"
#include "DbcFixtures.h"
#include "Field.h"
#include "GridStore.h"
#include "GridStreamWriter.h"
#include "MPQDBCFieldManager.h"
#include "TableTestSupport.h"
#include "TempDir.h"

namespace {

struct LabelCase {
    int column;
    const char* label;
};

class DefaultLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DefaultLabels, FollowTheGridControl)
{
    EXPECT_EQ(GridText::DefaultColumnLabel(GetParam().column), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Columns, DefaultLabels,
                         ::testing::Values(LabelCase{0, "A"}, LabelCase{1, "B"}, LabelCase{25, "Z"},
                                           LabelCase{26, "AA"}, LabelCase{27, "AB"}, LabelCase{51, "AZ"},
                                           LabelCase{52, "BA"}, LabelCase{701, "ZZ"}, LabelCase{702, "AAA"},
                                           LabelCase{18277, "ZZZ"}, LabelCase{18278, "AAAA"}));

// A field map the test owns, for feeding the sinks directly.
class OwnedFields {
public:
    explicit OwnedFields(const std::vector<std::pair<int, std::string>>& titles)
    {
        for (const auto& entry : titles) {
            DBCField::FieldInfo_t info;
            info.position = entry.first;
            info.typeName = "integer";
            info.title = entry.second;
            map[entry.first] = CMPQDBCFieldManager::CreateField(info);
        }
    }
    ~OwnedFields()
    {
        for (auto& entry : map)
            delete entry.second;
    }
    DBCField::FieldMap map;
};

std::string Text(const CGridStore& grid, GridText::Format format = GridText::Format::Saved)
{
    std::ostringstream out;
    grid.Write(out, format);
    return out.str();
}

TEST(GridStore, SavesTitlesThenRowsEachLineEndedBySemicolon)
{
    OwnedFields fields({{0, "a"}, {1, "b"}});
    CGridStore grid;
    grid.SetColumns(2, &fields.map);
    grid.AppendRow();
    grid.SetCell(0, 0, "x");
    grid.SetCell(0, 1, "y");
    EXPECT_EQ(Text(grid), "a,b;\nx,y;\n");

    CTempDir dir;
    ASSERT_EQ(grid.Save(dir / "grid.txt"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "grid.txt"), "a,b;\nx,y;\n");
    EXPECT_EQ(grid.Save(dir / "missing/grid.txt"), -1);
}

TEST(GridStore, NoColumnsSavesAnEmptyFileWhateverTheRows)
{
    CGridStore grid;
    grid.SetColumns(0, nullptr);
    for (int i = 0; i < 5; ++i)
        grid.AppendRow();
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(Text(grid), "");
    EXPECT_EQ(Text(grid, GridText::Format::Csv), "");
}

TEST(GridStore, SeparatorsInCellsAreWrittenUnchangedButQuotedInCsv)
{
    OwnedFields fields({{0, "Name, full"}, {1, "Quote\"d"}});
    CGridStore grid;
    grid.SetColumns(3, &fields.map);
    grid.AppendRow();
    grid.SetCell(0, 0, "a,b;c");
    grid.SetCell(0, 1, "say \"hi\"");
    grid.SetCell(0, 2, "line\nbreak");
    EXPECT_EQ(Text(grid), "Name, full,Quote\"d,Field_2;\na,b;c,say \"hi\",line\nbreak;\n");
    EXPECT_EQ(Text(grid, GridText::Format::Csv),
              "\"Name, full\",\"Quote\"\"d\",Field_2\r\n\"a,b;c\",\"say \"\"hi\"\"\",\"line\nbreak\"\r\n");
}

TEST(GridStore, CellsLeftOutAreEmptyAndCellsSetLaterOverride)
{
    CGridStore grid;
    grid.SetColumns(3, nullptr);
    grid.AppendRow();
    grid.SetCell(0, 1, "middle");   // column 0 skipped
    grid.AppendRow();
    grid.SetCell(1, 0, "second");
    grid.SetCell(0, 2, "late");     // an earlier row
    grid.SetCell(1, 0, "again");    // the same cell twice
    grid.SetCell(5, 0, "nowhere");  // outside the grid
    grid.SetCell(1, -1, "nowhere");
    EXPECT_EQ(grid.GetCell(0, 0), "");
    EXPECT_EQ(grid.GetCell(0, 1), "middle");
    EXPECT_EQ(grid.GetCell(0, 2), "late");
    EXPECT_EQ(grid.GetCell(1, 0), "again");
    EXPECT_EQ(grid.GetCell(1, 1), "");
    EXPECT_EQ(grid.GetCell(7, 7), "");
    EXPECT_EQ(Text(grid), "Field_0,Field_1,Field_2;\n,middle,late;\nagain,,;\n");
}

TEST(GridStore, NewColumnsEmptyTheGridAndTheHeaderStays)
{
    CGridStore grid;
    MPQData::CDBCHeader header;
    std::memcpy(header.signature, "WDBC", 4);
    header.recordCount = 3;
    grid.SetHeader(header);
    grid.SetColumns(1, nullptr);
    grid.AppendRow();
    grid.SetCell(0, 0, "old");
    OwnedFields fields({{0, "Id"}});
    grid.SetColumns(fields.map);   // WDB columns: labels A, B, ...
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColumnTitle(0), "Id");
    EXPECT_EQ(grid.HeaderValue(0), "WDBC");
    EXPECT_EQ(grid.HeaderValue(1), "3");
    EXPECT_EQ(grid.HeaderValue(9), "");
}

TEST(GridStore, ManyRowsKeepEveryCell)
{
    CGridStore grid;
    grid.SetColumns(3, nullptr);
    for (int r = 0; r < 20000; ++r) {
        grid.AppendRow();
        for (int c = 0; c < 3; ++c)
            grid.SetCell(r, c, std::string(static_cast<size_t>((r + c) % 7), static_cast<char>('a' + c)) + std::to_string(r));
    }
    ASSERT_EQ(grid.RowCount(), 20000);
    for (int r = 0; r < 20000; r += 997)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.GetCell(r, c),
                      std::string(static_cast<size_t>((r + c) % 7), static_cast<char>('a' + c)) + std::to_string(r));
}

// The streaming writer must write exactly what the store saves, for the same walk.
struct SameTextCase {
    const char* label;
    const char* name;
    std::string bytes;
    std::string xml;
};

class StreamMatchesStore : public ::testing::TestWithParam<SameTextCase> {};

TEST_P(StreamMatchesStore, SameBytes)
{
    const SameTextCase& c = GetParam();
    for (const GridText::Format format : {GridText::Format::Saved, GridText::Format::Csv}) {
        TableRun run;
        if (!c.xml.empty())
            run.Definitions(c.xml);
        run.Show(c.name, c.bytes);

        std::ostringstream streamed;
        CRecordingPrompt prompt;
        {
            CGridStreamWriter writer(streamed, format);
            TableFile::Show(TableFile::KindOfName(c.name), run.dir / c.name, false, run.fields, &writer, &writer,
                            &prompt);
            EXPECT_TRUE(writer.Finish());
        }
        EXPECT_EQ(streamed.str(), Text(run.grid, format));
        EXPECT_EQ(prompt.messages, run.prompt.messages);
    }
}

std::string DemoDbc()
{
    DbcFixtures::CDbcBuilder table(4, 16);
    table.Record().Int(1).String("one, \"first\"").Float(1.5f).Int(5);
    table.Record().Int(2).String("two").Float(-0.25f).Int(-1);
    return table.Bytes();
}

std::string DemoWdb()
{
    return DbcFixtures::CWdbBuilder("WTST", 1, "enGB", 0, 0).Int(1).CString("a\r\nb").Int(2).CString("c,d").Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StreamMatchesStore,
    ::testing::Values(
        SameTextCase{"dbc_plain", "P.dbc", DemoDbc(), ""},
        SameTextCase{"dbc_defined", "D.dbc", DemoDbc(),
                     DbcFixtures::DefinitionXml({{"D.dbc", "", {{1, "string", "Name"}, {2, "float", "Scale"}}}})},
        SameTextCase{"dbc_message", "M.dbc", DbcFixtures::CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes(), ""},
        SameTextCase{"wdb_defined", "w.wdb", DemoWdb(),
                     DbcFixtures::DefinitionXml({{"w.wdb", "", {{0, "integer", "Id"}, {1, "cstring", "Text"}}}})},
        SameTextCase{"wdb_gap", "g.wdb", DemoWdb(),
                     DbcFixtures::DefinitionXml({{"g.wdb", "", {{0, "integer", "Id"}, {3, "cstring", "Text"}}}})}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
