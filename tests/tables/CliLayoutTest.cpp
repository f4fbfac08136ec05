#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "ProgramRun.h"
#include "RealData.h"
#include "TempDir.h"

#include <filesystem>

namespace {

using DbcFixtures::CDbcBuilder;

const char* const PairsDbd =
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

struct Folder {
    CTempDir dir;
    Folder()
    {
        std::filesystem::create_directory(dir / "defs");
        dir.Write("defs/Pairs.dbd", PairsDbd);
        CDbcBuilder table(2, 8);
        table.Record().Int(1).String("one");
        table.Record().Int(2).String("two");
        dir.Write("Pairs.dbc", table.Bytes());
    }
    ProgramResult_t Table(std::vector<std::string> options) const
    {
        std::vector<std::string> args = {"table", "Pairs.dbc"};
        args.insert(args.end(), options.begin(), options.end());
        ProgramOptions_t where;
        where.workDir = dir.Path();
        return RunVellum(args, where);
    }
};

TEST(VellumTableLayouts, TheDbdFolderLaysOutTablesWithoutDefinitions)
{
    Folder folder;
    const ProgramResult_t fits = folder.Table({"--dbd", "defs"});
    EXPECT_EQ(fits.exitCode, 0);
    EXPECT_EQ(fits.err, "");
    EXPECT_EQ(fits.out, "ID,Name;\n1,one;\n2,two;\n");

    // The build's layout disagrees with the file: refused, with the sizes
    // and the builds that fit; --force-layout shows it all the same.
    const std::string misfit = "Pairs.dbd, build 3.3.5.12340: the layout has 3 fields in 12 bytes, the file 2 "
                               "fields in 8 bytes; the layout of builds 1.0.0.3980-1.12.1.5875 fits\n";
    const ProgramResult_t checked = folder.Table({"--dbd", "defs", "--build", "3.3.5.12340"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.err, "vellum: " + misfit);
    EXPECT_EQ(checked.out, "");
    const ProgramResult_t forced = folder.Table({"--dbd", "defs", "--build", "3.3.5.12340", "--force-layout"});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(forced.err, "vellum: " + misfit);
    EXPECT_EQ(forced.out.substr(0, forced.out.find('\n')), "ID,Name,Extra;");

    // A build without a layout of its own: refused too, unless forced.
    const ProgramResult_t uncovered = folder.Table({"--dbd", "defs", "--build", "2.4.3.8606"});
    EXPECT_EQ(uncovered.exitCode, 1);
    EXPECT_EQ(uncovered.err, "vellum: Pairs.dbd has no layout for build 2.4.3.8606; the layout of builds "
                             "1.0.0.3980-1.12.1.5875 fits the file\n");
    EXPECT_EQ(folder.Table({"--dbd", "defs", "--build", "2.4.3.8606", "--force-layout"}).out,
              "ID,Name;\n1,one;\n2,two;\n");

    // Without the folder, as before: plain integer columns.
    EXPECT_EQ(folder.Table({}).out, "Field_0,Field_1;\n1,1;\n2,5;\n");
}

struct UsageCase {
    const char* label;
    std::vector<std::string> options;
    int code;
    const char* errStart;
};

class VellumTableLayoutUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(VellumTableLayoutUsage, RefusesWhatCannotWork)
{
    Folder folder;
    const ProgramResult_t result = folder.Table(GetParam().options);
    EXPECT_EQ(result.exitCode, GetParam().code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, std::string(GetParam().errStart).size()), GetParam().errStart) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VellumTableLayoutUsage,
    ::testing::Values(UsageCase{"two_formats", {"--csv", "--json"}, 2, "vellum table: choose one of --csv, --json"},
                      UsageCase{"sql_without_name", {"--sql", ""}, 2, "vellum table: --sql needs a table name"},
                      UsageCase{"build_without_folder", {"--build", "3.3.5.12340"}, 2,
                                "vellum table: --build needs --dbd"},
                      UsageCase{"bad_build", {"--dbd", "defs", "--build", "3.3.5"}, 2,
                                "vellum table: not a client build: 3.3.5"},
                      UsageCase{"folder_missing", {"--dbd", "nowhere"}, 1, "vellum: not a folder: nowhere"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(VellumTableLayouts, ADbdThatDoesNotReadIsNamedWithItsLineAndTheColumnsAreInferred)
{
    Folder folder;
    folder.dir.Write("defs/Pairs.dbd", "COLUMNS\nint ID\nstring Name\n\nBUILD 1.0.0.3980\nID<32>\nName<nonsense\n");
    const ProgramResult_t result = folder.Table({"--dbd", "defs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("vellum: Pairs.dbd line 7: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "Field_0?,Field_1?;");
}

TEST(VellumTableLayouts, RealTablesOfBuild12340AreRefusedWithTheLayoutsOfBuild5875)
{
    VELLUM_REQUIRE_REALDATA();
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELLUM_REALDATA_DIR "/dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        const std::string name = entry.path().filename().string();
        const std::vector<std::string> args = {"table", entry.path().string(), "--dbd", VELLUM_REALDATA_DIR "/dbc/defs",
                                               "--build", "1.12.1.5875"};
        const ProgramResult_t result = RunVellum(args);
        if (result.exitCode == 0) {
            EXPECT_EQ(result.err, "") << name;   // the old layout is the file's (ZoneMusic, CharBaseInfo)
            continue;
        }
        ++refused;
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.out, "") << name;
        // Never named among the builds that fit: the build that does not.
        const size_t fitting = result.err.find("; the layout");
        ASSERT_NE(fitting, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("1.12", fitting), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("3.3.5.12340", fitting), std::string::npos) << result.err;
    }
    EXPECT_GE(refused, 7);
}

TEST(VellumTableLayouts, ADbdOfAnotherTableOfTheSameSizeIsNotUsedSilently)
{
    VELLUM_REQUIRE_REALDATA();
    // FactionGroup's records under ItemClass's name: the sizes agree, the
    // columns do not (ItemClass's Flags would be FactionGroup's names).
    CTempDir dir;
    std::filesystem::copy_file(VELLUM_REALDATA_DIR "/dbc/FactionGroup.dbc", dir / "ItemClass.dbc");
    const ProgramResult_t result = RunVellum({"table", dir / "ItemClass.dbc", "--dbd", VELLUM_REALDATA_DIR "/dbc/defs"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("ItemClass.dbd"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("columns inferred"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.rfind("Field_0?,", 0), 0u);
    // Under its own name the table keeps its own layout.
    const ProgramResult_t own =
        RunVellum({"table", VELLUM_REALDATA_DIR "/dbc/FactionGroup.dbc", "--dbd", VELLUM_REALDATA_DIR "/dbc/defs"});
    EXPECT_EQ(own.err, "");
    EXPECT_EQ(own.out.rfind("ID,", 0), 0u);
}

TEST(VellumTableLayouts, SqlDeclaresTheIdAsPrimaryKeyAndForeignKeysAsReferences)
{
    CTempDir dir;
    std::filesystem::create_directory(dir / "defs");
    dir.Write("defs/Zone.dbd", "COLUMNS\n"
                               "int ID\n"
                               "int<Map::ID> MapID\n"
                               "string Name\n"
                               "\n"
                               "BUILD 3.3.5.12340\n"
                               "$id$ID<32>\n"
                               "MapID<32>\n"
                               "Name\n");
    CDbcBuilder table(3, 12);
    table.Record().Int(5).Int(1).String("five");
    table.Record().Int(7).Int(0).String("seven");
    dir.Write("Zone.dbc", table.Bytes());
    const ProgramResult_t sql = RunVellum({"table", dir / "Zone.dbc", "--dbd", dir / "defs", "--sql", "Zone"});
    ASSERT_EQ(sql.exitCode, 0) << sql.err;
    ProgramOptions_t input;
    input.input = sql.out;
    ASSERT_EQ(RunProgram({"sqlite3", "-bail", dir / "zone.db"}, input).exitCode, 0) << sql.out;
    // Primary key: the id column only; the foreign key: MapID to Map(ID).
    EXPECT_EQ(RunProgram({"sqlite3", dir / "zone.db", "SELECT name, pk FROM pragma_table_info('Zone');"}).out,
              "ID|1\nMapID|0\nName|0\n");
    EXPECT_EQ(RunProgram({"sqlite3", dir / "zone.db", "SELECT \"from\", \"table\", \"to\" FROM "
                                                      "pragma_foreign_key_list('Zone');"})
                  .out,
              "MapID|Map|ID\n");
    EXPECT_EQ(RunProgram({"sqlite3", dir / "zone.db", "SELECT Name FROM Zone WHERE ID = 7;"}).out, "seven\n");
}

TEST(VellumTableLayouts, RealTablesOfBuild12340NeedNoDefinitionFile)
{
    VELLUM_REQUIRE_REALDATA();
    const ProgramResult_t result = RunVellum({"table", VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc", "--dbd",
                                              VELLUM_REALDATA_DIR "/dbc/defs", "--build", "3.3.5.12340", "--csv"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, result.out.find("\r\n", result.out.find("\r\n") + 2)),
              "ID,SetName,SilenceIntervalMin[0],SilenceIntervalMin[1],SilenceIntervalMax[0],SilenceIntervalMax[1],"
              "Sounds[0],Sounds[1]\r\n1,Zone-Forest,180000,180000,300000,300000,2523,2523");
}

} // namespace
