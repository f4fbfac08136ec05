#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>

#include "DbcFixtures.h"
#include "RealData.h"
#include "StringBlock.h"
#include "TableTestSupport.h"

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::DefinitionXml;

std::string Little(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Every kind of column a .dbd layout has, in one 93-byte record of 26 fields.
const char* const KindsDbd =
    "COLUMNS\n"
    "int ID\n"
    "int Small\n"
    "int Wide\n"
    "float Scale\n"
    "string Name\n"
    "locstring Title_lang\n"
    "int Pair\n"
    "int Tiny\n"
    "int Gone\n"
    "\n"
    "BUILD 3.0.1.8303-3.3.5.12340\n"
    "$id$ID<32>\n"
    "Small<u16>\n"
    "Wide<64>\n"
    "Scale\n"
    "Name\n"
    "Title_lang\n"
    "Pair<u8>[2]\n"
    "Tiny<8>\n"
    "$noninline,relation$Gone<32>\n";

std::string KindsTable()
{
    CDbcBuilder table(26, 93);
    for (int id : {7, 8}) {
        table.Record().Int(id).Raw(Little(65535, 2)).Raw(Little(uint64_t(-2), 8)).Float(0.5f).String("Lantern, oak");
        table.String(id == 7 ? "Lamp" : "");
        for (int i = 1; i < 16; ++i)
            table.Offset(0);
        table.Int(16712190).Byte(3).Byte(250).Byte(0xFF);
    }
    return table.Bytes();
}

TEST(LayoutWalk, ADbdLayoutTitlesArrayElementsAndReadsEveryKind)
{
    TableRun run;
    run.dir.Write("Kinds.dbd", KindsDbd);
    run.Layouts(run.dir.Path(), "3.3.5.12340");
    run.Show("Kinds.dbc", KindsTable());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.LayoutNote(), "");
    std::vector<std::string> titles = {"ID", "Small", "Wide", "Scale", "Name"};
    for (int i = 0; i < 16; ++i)
        titles.push_back("Title_lang[" + std::to_string(i) + "]");
    for (const char* title : {"Title_lang_flags", "Pair[0]", "Pair[1]", "Tiny"})
        titles.push_back(title);
    EXPECT_EQ(run.Titles(), titles);

    ASSERT_EQ(run.grid.RowCount(), 2);
    std::vector<std::string> row = {"7", "65535", "-2", "0.500000", "Lantern, oak", "Lamp"};
    row.resize(21);
    for (const char* cell : {"16712190", "3", "250", "-1"})
        row.push_back(cell);
    EXPECT_EQ(run.Row(0), row);
    EXPECT_EQ(run.grid.GetCell(1, 5), "");
    EXPECT_EQ(run.grid.ColumnKind(0), GridText::Kind::Integer);
    EXPECT_EQ(run.grid.ColumnKind(3), GridText::Kind::Real);
    EXPECT_EQ(run.grid.ColumnKind(4), GridText::Kind::Text);
}

TEST(LayoutWalk, AnXmlDefinitionStillWins)
{
    TableRun run;
    run.dir.Write("Kinds.dbd", KindsDbd);
    run.Layouts(run.dir.Path(), "3.3.5.12340");
    run.Definitions(DefinitionXml({{"Kinds.dbc", "", {{0, "integer", "Key"}}}}));
    run.Show("Kinds.dbc", KindsTable());
    ASSERT_EQ(run.grid.ColumnCount(), 26);
    EXPECT_EQ(run.grid.ColumnTitle(0), "Key");
    EXPECT_EQ(run.grid.ColumnTitle(1), "Field_1");
    EXPECT_EQ(run.grid.LayoutNote(), "");
}

// Two versions: the 1.x one fits the file, the 3.x one has a field more.
const char* const TwoVersionsDbd =
    "COLUMNS\n"
    "int ID\n"
    "string Name\n"
    "int Extra\n"
    "\n"
    "BUILD 3.0.1.8303-3.3.5.12340\n"
    "ID<32>\n"
    "Name\n"
    "Extra<32>\n"
    "\n"
    "BUILD 1.0.0.3980-1.12.1.5875\n"
    "ID<32>\n"
    "Name\n";

std::string TwoFieldTable()
{
    CDbcBuilder table(2, 8);
    table.Record().Int(1).String("one");
    table.Record().Int(2).String("two");
    table.Record().Int(3).String("three");
    return table.Bytes();
}

TEST(LayoutWalk, ALayoutThatDisagreesWithTheFileSaysSoAndShowsEveryRecordFromItsStart)
{
    TableRun run;
    run.dir.Write("Pairs.dbd", TwoVersionsDbd);
    run.Layouts(run.dir.Path(), "3.3.5.12340");
    run.Show("Pairs.dbc", TwoFieldTable());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.LayoutNote(), "Pairs.dbd, build 3.3.5.12340: the layout has 3 fields in 12 bytes, the file 2 "
                                     "fields in 8 bytes; the layout of builds 1.0.0.3980-1.12.1.5875 fits");
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"ID", "Name", "Extra"}));
    // The records still lie 8 bytes apart: each row starts at its own record.
    ASSERT_EQ(run.grid.RowCount(), 3);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "one", "2"}));
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"2", "two", "3"}));
    EXPECT_EQ(run.grid.GetCell(2, 1), "three");

    // Without a build, the version that fits is taken and nothing is said.
    TableRun bySize;
    bySize.dir.Write("Pairs.dbd", TwoVersionsDbd);
    bySize.Layouts(bySize.dir.Path());
    bySize.Show("Pairs.dbc", TwoFieldTable());
    EXPECT_EQ(bySize.grid.LayoutNote(), "");
    EXPECT_EQ(bySize.Titles(), (std::vector<std::string>{"ID", "Name"}));
    ASSERT_EQ(bySize.grid.RowCount(), 3);
    EXPECT_EQ(bySize.Row(2), (std::vector<std::string>{"3", "three"}));
}

TEST(LayoutWalk, WithoutADefinitionFileTheColumnsAreInferred)
{
    CDbcBuilder table(5, 20);
    table.Record().Int(1).String("Wolf").Float(0.7f).Int(0).Int(60);
    table.Record().Int(2).String("Cat").Float(1.1f).Int(1).Int(1000);
    table.Record().Int(3).Offset(0).Float(0.0f).Int(1).Int(5);
    TableRun run;
    run.Layouts(run.dir.Path());
    run.Show("Family.dbc", table.Bytes());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.LayoutNote(), "no Family.dbd in " + run.dir.Path() + "; columns inferred");
    EXPECT_EQ(run.Titles(), (std::vector<std::string>{"Field_0?", "Field_1?", "Field_2?", "Field_3?", "Field_4?"}));
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "Wolf", "0.700000", "0", "60"}));
    EXPECT_EQ(run.Row(2), (std::vector<std::string>{"3", "", "0.00000", "1", "5"}));
    EXPECT_EQ(run.grid.ColumnKind(1), GridText::Kind::Text);
    EXPECT_EQ(run.grid.ColumnKind(2), GridText::Kind::Real);
    EXPECT_EQ(run.grid.ColumnKind(3), GridText::Kind::Integer);   // 0 and 1: a flag, though 1 starts a string
}

TEST(LayoutWalk, ByteWideFieldsAreInferredWhereTheHeaderSaysSo)
{
    CDbcBuilder table(2, 2);
    table.Record().Byte(1).Byte(200);
    TableRun run;
    run.Layouts(run.dir.Path());
    run.Show("Bytes.dbc", table.Bytes());
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "200"}));
}

TEST(LayoutWalk, ABrokenDefinitionFileIsNamedWithItsLineAndTheColumnsInferred)
{
    TableRun run;
    run.dir.Write("Pairs.dbd", "COLUMNS\nint ID\nbyte Name\n");
    run.Layouts(run.dir.Path(), "3.3.5.12340");
    run.Show("Pairs.dbc", TwoFieldTable());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.LayoutNote(), "Pairs.dbd line 3: unknown column type byte; columns inferred");
    EXPECT_EQ(run.Row(1), (std::vector<std::string>{"2", "two"}));
}

TEST(LayoutWalk, DamagedTablesShowErrorsNotGarbage)
{
    TableRun run;
    run.dir.Write("Pairs.dbd", TwoVersionsDbd);
    run.Layouts(run.dir.Path());
    // A string offset beyond the file, and a record count far beyond the records.
    CDbcBuilder table(2, 8);
    table.Record().Int(1).Offset(1u << 30);
    table.RecordCount(1000000);
    run.Show("Pairs.dbc", table.Bytes());
    ASSERT_EQ(run.grid.RowCount(), 1);
    EXPECT_EQ(run.Row(0), (std::vector<std::string>{"1", "#ERROR"}));
}

TEST(StringBlock, FindsEachStringAndRefusesWhatRunsOffTheFile)
{
    const std::string file = std::string("HEAD") + std::string("\0one\0two", 8) + "tail without end";
    CStringBlock block(file, 4);
    std::string_view text;
    ASSERT_TRUE(block.Get(1, text));
    EXPECT_EQ(text, "one");
    ASSERT_TRUE(block.Get(2, text));
    EXPECT_EQ(text, "ne");
    ASSERT_TRUE(block.Get(0, text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(block.Get(3, text));   // a second look inside a run already searched
    EXPECT_EQ(text, "e");
    EXPECT_FALSE(block.Get(6, text));   // "two" has no NUL before the end of the file
    EXPECT_FALSE(block.Get(5, text));
    EXPECT_FALSE(block.Get(100, text));
    EXPECT_TRUE(block.IsStringStart(5, 8));
    EXPECT_FALSE(block.IsStringStart(6, 8));
    EXPECT_FALSE(block.IsStringStart(9, 8));
}

// The real tables of 3.3.5 against the community's WDBX XML of build 12340.
struct XmlColumn_t {
    GridText::Kind kind;
    std::string type;   // the field type of a DBCFields definition that reads it
};

std::vector<XmlColumn_t> WdbxColumns(const TiXmlElement& table)
{
    std::vector<XmlColumn_t> columns;
    for (const TiXmlElement* field = table.FirstChildElement("Field"); field; field = field->NextSiblingElement()) {
        const char* autoGenerate = field->Attribute("AutoGenerate");
        if (autoGenerate && std::string(autoGenerate) == "true")
            continue;   // not stored in the file
        const std::string type = field->Attribute("Type");
        const int count = field->Attribute("ArraySize") ? std::atoi(field->Attribute("ArraySize")) : 1;
        for (int i = 0; i < count; ++i) {
            if (type == "loc") {
                for (int k = 0; k < 16; ++k)
                    columns.push_back({GridText::Kind::Text, "string"});
                columns.push_back({GridText::Kind::Integer, "integer"});
            } else if (type == "float") {
                columns.push_back({GridText::Kind::Real, "float"});
            } else if (type == "string") {
                columns.push_back({GridText::Kind::Text, "string"});
            } else if (type == "byte") {
                columns.push_back({GridText::Kind::Integer, "byte"});
            } else {
                columns.push_back({GridText::Kind::Integer, "integer"});
            }
        }
    }
    return columns;
}

std::string StringAt(const std::string& file, const CGridStore& grid, uint32_t offset)
{
    const int64_t records = std::stoll(grid.HeaderValue(1));
    const int64_t recordSize = std::stoll(grid.HeaderValue(3));
    CStringBlock block(file, 20 + records * recordSize);
    std::string_view text;
    return block.Get(offset, text) ? std::string(text) : "#ERROR";
}

TEST(LayoutWalk, EveryRealTableMatchesTheWdbxDefinitionOfItsBuild)
{
    VELLUM_REQUIRE_REALDATA();
    TiXmlDocument wdbx;
    ASSERT_TRUE(wdbx.LoadFile(VELLUM_REALDATA_DIR "/dbc/defs/WDBXEditor_WotLK_3.3.5_12340.xml"));
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELLUM_REALDATA_DIR "/dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        const std::string name = entry.path().filename().string();
        const std::string stem = entry.path().stem().string();
        const TiXmlElement* table = wdbx.RootElement()->FirstChildElement("Table");
        while (table && stem != table->Attribute("Name"))
            table = table->NextSiblingElement("Table");

        TableRun byDbd;
        byDbd.Layouts(VELLUM_REALDATA_DIR "/dbc/defs", "3.3.5.12340");
        byDbd.ShowFile(entry.path().string());
        ASSERT_EQ(byDbd.result, 0) << name;
        EXPECT_EQ(byDbd.grid.LayoutNote(), "") << name;
        if (table == nullptr)
            continue;   // the XML does not cover it (gtChanceToMeleeCritBase)

        // The same table read through a DBCFields definition made from the WDBX XML.
        const std::vector<XmlColumn_t> columns = WdbxColumns(*table);
        DbcFixtures::XmlTable_t definition{name, "", {}};
        for (size_t c = 0; c < columns.size(); ++c)
            definition.fields.push_back({static_cast<int>(c), columns[c].type, "c" + std::to_string(c)});
        TableRun byXml;
        byXml.Definitions(DefinitionXml({definition}));
        byXml.ShowFile(entry.path().string());

        ASSERT_EQ(byDbd.grid.ColumnCount(), static_cast<int>(columns.size())) << name;
        ASSERT_EQ(byDbd.grid.RowCount(), byXml.grid.RowCount()) << name;
        const std::string file = ReadFileBytes(entry.path().string());
        for (int c = 0; c < byDbd.grid.ColumnCount(); ++c) {
            const GridText::Kind dbdKind = byDbd.grid.ColumnKind(c);
            const GridText::Kind xmlKind = columns[static_cast<size_t>(c)].kind;
            // The XML reads ChrClasses' PetNameToken as an integer; it is a
            // string offset, as the .dbd says: the integer must point at the string.
            const bool offsetAsInteger = dbdKind == GridText::Kind::Text && xmlKind == GridText::Kind::Integer;
            if (!offsetAsInteger) {
                EXPECT_EQ(dbdKind, xmlKind) << name << " column " << c;
            }
            for (int r = 0; r < byDbd.grid.RowCount(); ++r) {
                const std::string dbdCell(byDbd.grid.GetCell(r, c));
                const std::string xmlCell(byXml.grid.GetCell(r, c));
                if (offsetAsInteger) {
                    EXPECT_EQ(dbdCell, StringAt(file, byXml.grid, static_cast<uint32_t>(std::stoll(xmlCell))))
                        << name << " row " << r << " column " << c;
                } else {
                    EXPECT_EQ(dbdCell, xmlCell) << name << " row " << r << " column " << c;
                }
            }
        }
        ++compared;
    }
    // At least the ten tables this was first written against; the sample
    // folder may gain more.
    EXPECT_GE(compared, 10);
}

TEST(LayoutWalk, ARealDefinitionWithAWrongLayoutShowsTheCheckLine)
{
    VELLUM_REQUIRE_REALDATA();
    // ChrRaces.dbd with one field of the 3.3.5 layout removed.
    std::string text = ReadFileBytes(VELLUM_REALDATA_DIR "/dbc/defs/ChrRaces.dbd");
    const size_t layout = text.find("BUILD 3.2.2.10482-3.3.5.12340\n");
    ASSERT_NE(layout, std::string::npos);
    const size_t alliance = text.find("Alliance<32>\n", layout);
    ASSERT_NE(alliance, std::string::npos);
    text.erase(alliance, std::string("Alliance<32>\n").size());
    TableRun run;
    run.dir.Write("ChrRaces.dbd", text);
    run.Layouts(run.dir.Path(), "3.3.5.12340");
    run.ShowFile(VELLUM_REALDATA_DIR "/dbc/ChrRaces.dbc");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.grid.LayoutNote(), "ChrRaces.dbd, build 3.3.5.12340: the layout has 68 fields in 272 bytes, the file "
                                     "69 fields in 276 bytes; the layout of builds 3.0.1.8303-3.1.3.9947, "
                                     "2.4.0.8089-2.4.3.8606 fits");
    EXPECT_EQ(run.grid.ColumnCount(), 68);
    EXPECT_EQ(run.grid.RowCount(), 21);
    EXPECT_EQ(run.grid.GetCell(0, 6), "Hu");   // ClientPrefix of the first race, from its own record
}

} // namespace
