#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "ProgramRun.h"
#include "RealData.h"
#include "TempDir.h"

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

    // The build's layout disagrees with the file: one line on stderr, the cells anyway.
    const ProgramResult_t checked = folder.Table({"--dbd", "defs", "--build", "3.3.5.12340"});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.err, "vellum: Pairs.dbd, build 3.3.5.12340: the layout has 3 fields in 12 bytes, the file 2 "
                           "fields in 8 bytes; the layout of builds 1.0.0.3980-1.12.1.5875 fits\n");
    EXPECT_EQ(checked.out.substr(0, checked.out.find('\n')), "ID,Name,Extra;");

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
