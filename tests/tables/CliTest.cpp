#include <gtest/gtest.h>

#include <filesystem>

#include "DbcFixtures.h"
#include "DemoContent.h"
#include "MPQDataObject.h"
#include "MpqBuilder.h"
#include "ProgramRun.h"
#include "TableTestSupport.h"
#include "RealData.h"

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::DefinitionXml;

using Result = ProgramResult_t;

// Runs the command-line companion inside dir (its working directory) with
// TMPDIR pointing into dir, so nothing it leaves behind can hide.
Result Vellum(const CTempDir& dir, const std::vector<std::string>& arguments)
{
    std::filesystem::create_directories(dir / "tmp");
    ProgramOptions_t options;
    options.workDir = dir.Path();
    options.env = {{"TMPDIR", dir / "tmp"}};
    return RunVellum(arguments, options);
}

std::string Saved(const CGridStore& grid, GridText::Format format = GridText::Format::Saved)
{
    std::ostringstream out;
    grid.Write(out, format);
    return out.str();
}

std::string ItemsTable()
{
    CDbcBuilder table(5, 20);
    table.Record().Int(1).String("Lantern").Float(2.5f).Int(5).Int(-1);
    table.Record().Int(2).String("Staff, oak").Float(0.5f).Int(256).Int(7);
    return table.Bytes();
}

const std::string ItemsXml =
    DefinitionXml({{"Items.dbc", "", {{0, "integer", "ID"}, {1, "string", "Name"}, {2, "float", "Weight"}, {3, "bit", "Flags"}}}});

TEST(VellumTable, PrintsWhatGridSaveWrites)
{
    CTempDir dir;
    dir.Write("Items.dbc", ItemsTable());
    dir.Write("DBCFields.xml", ItemsXml);
    const Result result = Vellum(dir, {"table", "Items.dbc"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "ID,Name,Weight,Flags,Field_4;\n"
                          "1,Lantern,2.50000,00000101B,-1;\n"
                          "2,Staff, oak,0.500000,100000000B,7;\n");
}

TEST(VellumTable, CsvQuotesWhereNeeded)
{
    CTempDir dir;
    dir.Write("Items.dbc", ItemsTable());
    dir.Write("DBCFields.xml", ItemsXml);
    const Result result = Vellum(dir, {"table", "--csv", "Items.dbc"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "ID,Name,Weight,Flags,Field_4\r\n"
                          "1,Lantern,2.5,00000101B,-1\r\n"
                          "2,\"Staff, oak\",0.5,100000000B,7\r\n");
}

TEST(VellumTable, DefsFilesLoadAfterTheStandardOnesInOrder)
{
    CTempDir dir;
    dir.Write("Items.dbc", ItemsTable());
    dir.Write("DBCFields.xml", ItemsXml);
    dir.Write("WDBFields.xml", DefinitionXml({{"Items.dbc", "", {{0, "integer", "FromWdbFile"}}}}));
    dir.Write("one.xml", DefinitionXml({{"Items.dbc", "", {{0, "integer", "One"}}}}));
    dir.Write("two.xml", DefinitionXml({{"Items.dbc", "", {{1, "integer", "Two"}}}}));
    Result result = Vellum(dir, {"table", "Items.dbc"});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "FromWdbFile,Field_1,Field_2,Field_3,Field_4;");
    result = Vellum(dir, {"table", "Items.dbc", "--defs", "one.xml", "--defs", "two.xml"});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "Field_0,Two,Field_2,Field_3,Field_4;");
    result = Vellum(dir, {"table", "Items.dbc", "--defs", "two.xml", "--defs", "one.xml"});
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "One,Field_1,Field_2,Field_3,Field_4;");
}

TEST(VellumTable, FromTheArchiveLeavesNothingBehind)
{
    CTempDir dir;
    CMpqBuilder archive;
    archive.Add("DBFilesClient\\Items.DBC", ItemsTable());
    archive.Add("DBFilesClient\\Readme.txt", "not a table");
    ASSERT_TRUE(archive.Write(dir / "t.MPQ"));
    dir.Write("DBCFields.xml", DefinitionXml({{"Items.DBC", "", {{1, "string", "Name"}}}}));

    const Result result = Vellum(dir, {"table", "t.MPQ", "DBFilesClient\\Items.DBC"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Field_0,Name,Field_2,Field_3,Field_4;\n"
                          "1,Lantern,1075838976,5,-1;\n"
                          "2,Staff, oak,1056964608,256,7;\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));

    const Result missing = Vellum(dir, {"table", "t.MPQ", "DBFilesClient\\Nope.dbc"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "vellum: Extract data failed.\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

TEST(VellumTable, MatchesTheGridStoreOnARealTable)
{
    VELLUM_REQUIRE_REALDATA();
    CTempDir dir;
    const std::string xml = DefinitionXml({{"ZoneMusic.dbc", "", {{0, "integer", "ID"}, {1, "string", "SetName"}}}});
    dir.Write("DBCFields.xml", xml);
    TableRun run;
    run.Definitions(xml);
    ASSERT_EQ(TableFile::Show(TableFile::TF_DBC, VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc", false, run.fields,
                              &run.grid, &run.grid, &run.prompt),
              0);
    const Result result = Vellum(dir, {"table", VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Saved(run.grid));
    const Result csv = Vellum(dir, {"table", "--csv", VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc"});
    EXPECT_EQ(csv.out, Saved(run.grid, GridText::Format::Csv));
}

struct FailureCase {
    const char* label;
    std::vector<std::string> arguments;
    int code;
    std::string err;   // the whole of stderr; empty: only the code is checked
};

class VellumTableFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(VellumTableFailures, ReportOneLineOrUsage)
{
    CTempDir dir;
    dir.Write("Bytes.dbc", CDbcBuilder(2, 2).Record().Byte(1).Byte(2).Bytes());
    dir.Write("cache.wdb", DbcFixtures::CWdbBuilder("WTST", 1, "enUS", 0, 0).Int(1).Bytes());
    dir.Write("gap.wdb", DbcFixtures::CWdbBuilder("WTST", 1, "enUS", 0, 0).Int(1).Bytes());
    dir.Write("short.dbc", "WDBC");
    dir.Write("bad.xml", "<Other/>");
    dir.Write("WDBFields.xml", DefinitionXml({{"gap.wdb", "", {{0, "integer", "A"}, {2, "integer", "C"}}},
                                              {"cut.wdb", "", {{0, "integer", "A"}, {1, "integer", "B"}}}}));
    dir.Write("DBCFields.xml", DefinitionXml({{"BadString.dbc", "", {{0, "integer", "ID"}, {1, "string", "Name"}}}}));
    // Damaged tables: fewer records than the header says, a string offset
    // beyond the string block, a cache file that ends inside an entry.
    dir.Write("Short.dbc", CDbcBuilder(2, 8).Record().Int(1).Int(2).RecordCount(40).Bytes());
    dir.Write("BadString.dbc", CDbcBuilder(2, 8).Record().Int(1).String("ok").Record().Int(2).Offset(9999).Bytes());
    dir.Write("cut.wdb", DbcFixtures::CWdbBuilder("WTST", 1, "enUS", 0, 0).Int(1).Int(2).Int(3).Bytes());
    const Result result = Vellum(dir, GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().code);
    if (!GetParam().err.empty()) {
        EXPECT_EQ(result.err, GetParam().err);
    }
    if (GetParam().code == 2) {
        EXPECT_NE(result.err.find("usage: vellum table"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VellumTableFailures,
    ::testing::Values(
        FailureCase{"dbc_message", {"table", "Bytes.dbc"}, 1, "vellum: DBC Field NOT defined && FieldSize != 4.\n"},
        FailureCase{"wdb_message", {"table", "cache.wdb"}, 1, "vellum: WDB field is NOT defined.\n"},
        FailureCase{"wdb_gap", {"table", "gap.wdb"}, 1, "vellum: Field is NOT defined.\n"},
        FailureCase{"missing_file", {"table", "nope.dbc"}, 1, "vellum: No such file: nope.dbc\n"},
        FailureCase{"records_missing", {"table", "Short.dbc"}, 1,
                    "vellum: Damaged DBC file: the header says 40 records, the file holds 1.\n"},
        FailureCase{"string_offset_outside",
                    {"table", "BadString.dbc"},
                    1,
                    "vellum: Damaged DBC file: a string offset lies outside the string block (row 2, column 2).\n"},
        FailureCase{"wdb_cut_short", {"table", "cut.wdb"}, 1, "vellum: Damaged WDB file: the file ends inside entry 2.\n"},
        FailureCase{"short_header", {"table", "short.dbc"}, 1, "vellum: Parse DBC file failed.\n"},
        FailureCase{"other_suffix", {"table", "bad.xml"}, 1, ""},
        FailureCase{"bad_defs", {"table", "Bytes.dbc", "--defs", "bad.xml"}, 1, ""},
        FailureCase{"no_arguments", {"table"}, 2, ""},
        FailureCase{"too_many", {"table", "a", "b", "c.dbc"}, 2, ""},
        FailureCase{"unknown_option", {"table", "Bytes.dbc", "--fast"}, 2, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(VellumTable, GapMessageStillPrintsTheRowsSoFar)
{
    CTempDir dir;
    dir.Write("gap.wdb", DbcFixtures::CWdbBuilder("WTST", 1, "enUS", 0, 0).Int(1).Bytes());
    dir.Write("WDBFields.xml", DefinitionXml({{"gap.wdb", "", {{0, "integer", "A"}, {2, "integer", "C"}}}}));
    const Result result = Vellum(dir, {"table", "gap.wdb"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "A,B;\n1,;\n");
}

TEST(VellumTable, DemoTablesShowAsTheDemoIntends)
{
    CTempDir dir;
    std::filesystem::create_directories(dir / "Data");
    CMpqBuilder archive;
    DemoContent::AddTables(archive, dir / "Data", dir.Path());
    ASSERT_TRUE(archive.Write(dir / "Data/demo.MPQ"));

    const Result items = Vellum(dir, {"table", "Data/demo.MPQ", "DBFilesClient\\DemoItems.dbc"});
    EXPECT_EQ(items.exitCode, 0) << items.err;
    EXPECT_EQ(items.out.substr(0, items.out.find('\n')), "ID,Name,Weight,Flags,Quality,Level,Slot,Stack;");
    EXPECT_NE(items.out.find("4,Moonlit Ring,0.0500000,1" + std::string(31, '0') + "B,4,60,11,1;\n"), std::string::npos);

    const Result colors = Vellum(dir, {"table", "Data/demo.MPQ", "DBFilesClient\\DemoColors.DBC"});
    EXPECT_EQ(colors.exitCode, 0) << colors.err;
    EXPECT_EQ(colors.out.substr(0, colors.out.find('\n')), "ID,Name,Red,Green,Blue;");

    const Result plain = Vellum(dir, {"table", "Data/demo.MPQ", "DBFilesClient\\DemoPlain.dbc"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), "Field_0,Field_1,Field_2,Field_3;");

    const Result packed = Vellum(dir, {"table", "Data/demo.MPQ", "DBFilesClient\\DemoPacked.dbc"});
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_EQ(packed.err, "vellum: DBC Field NOT defined && FieldSize != 4.\n");

    const Result cache = Vellum(dir, {"table", "Data/democache.wdb"});
    EXPECT_EQ(cache.exitCode, 0) << cache.err;
    EXPECT_EQ(cache.out, "ID,Name,Note,Rewards,Level;\n"
                         "101,Lantern Keeper,Keeps the lights.\\nAll night.,1,12;\n"
                         "102,Ferryman,,-1,30;\n"
                         "103,Bread Seller,Freshnevery day,2,5;\n");   // no empty row after the last entry
}

TEST(VellumTable, HelpGoesToStdout)
{
    CTempDir dir;
    const Result result = Vellum(dir, {"table", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("usage: vellum table"), std::string::npos);
}

std::string DumpText(const std::string& bytes)
{
    CMPQDataObject writer;
    std::string text, all;
    for (size_t at = 0; at < bytes.size(); at += 2048) {
        const std::string chunk = bytes.substr(at, 2048);
        writer.Format(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), text);
        all += text;
    }
    return all;
}

std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

TEST(VellumDump, DiskFileAndArchiveEntryGiveThePageText)
{
    CTempDir dir;
    const std::string bytes = Bytes(5000);
    dir.Write("blob.bin", bytes);
    CMpqBuilder archive;
    archive.Add("Misc\\blob.bin", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    archive.Add("Misc\\empty.bin", std::string());
    ASSERT_TRUE(archive.Write(dir / "t.MPQ"));

    const Result disk = Vellum(dir, {"dump", "--file", "blob.bin"});
    EXPECT_EQ(disk.exitCode, 0);
    EXPECT_EQ(disk.out, DumpText(bytes));
    EXPECT_EQ(disk.out.substr(0, 9), "000000   ");

    const Result entry = Vellum(dir, {"dump", "t.MPQ", "Misc\\blob.bin"});
    EXPECT_EQ(entry.exitCode, 0);
    EXPECT_EQ(entry.out, disk.out);

    const Result empty = Vellum(dir, {"dump", "t.MPQ", "Misc\\empty.bin"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

TEST(VellumDump, RealFileMatchesTheWriter)
{
    VELLUM_REQUIRE_REALDATA();
    CTempDir dir;
    const std::string path = VELLUM_REALDATA_DIR "/dbc/CharBaseInfo.dbc";
    const Result result = Vellum(dir, {"dump", "--file", path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, DumpText(ReadFileBytes(path)));
    // 243 bytes: 15 full lines and a partial line of 3 bytes without a line end.
    EXPECT_EQ(result.out.substr(result.out.rfind('\n') + 1, 9), "0000F0   ");
}

TEST(VellumDump, Failures)
{
    CTempDir dir;
    CMpqBuilder archive;
    archive.Add("a.txt", "a");
    ASSERT_TRUE(archive.Write(dir / "t.MPQ"));
    EXPECT_EQ(Vellum(dir, {"dump", "--file", "nope.bin"}).err, "vellum: Open file failed.\n");
    EXPECT_EQ(Vellum(dir, {"dump", "--file", "."}).exitCode, 1);
    EXPECT_EQ(Vellum(dir, {"dump", "t.MPQ", "b.txt"}).exitCode, 1);
    EXPECT_EQ(Vellum(dir, {"dump", "nope.MPQ", "a.txt"}).exitCode, 1);
    EXPECT_EQ(Vellum(dir, {"dump", "t.MPQ"}).exitCode, 2);
    EXPECT_EQ(Vellum(dir, {"dump", "--file", "a", "b"}).exitCode, 2);
}

} // namespace

namespace {

TEST(VellumTable, TheWdbxEditorsDefinitionsAreReadByDefs)
{
    VELLUM_REQUIRE_REALDATA();
    CTempDir dir;
    const Result cache = Vellum(dir, {"table", VELLUM_REALDATA_DIR "/wdb/creaturecache.wdb", "--defs",
                                      VELLUM_REALDATA_DIR "/wdb/WDBXEditor_WDB.xml", "--csv"});
    EXPECT_EQ(cache.exitCode, 0) << cache.err;
    EXPECT_EQ(cache.err, "");
    EXPECT_EQ(cache.out.rfind("Entry,Length,Name,", 0), 0u);
    EXPECT_NE(cache.out.find("\r\n20224,106,Swift Green Hawkstrider,"), std::string::npos);

    const Result table = Vellum(dir, {"table", VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc", "--defs",
                                      VELLUM_REALDATA_DIR "/dbc/defs/WDBXEditor_WotLK_3.3.5_12340.xml"});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
              "ID,SetName,SilenceintervalMin[0],SilenceintervalMin[1],SilenceintervalMax[0],SilenceintervalMax[1],"
              "Sounds[0],Sounds[1];");
}

} // namespace
