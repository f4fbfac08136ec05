// `vellum displays` on data folders built in code: the real client tables
// with the rabbit, and generated tables that are missing or laid out wrong.
#include "CreatureFixtures.h"
#include "MpqBuilder.h"
#include "ProgramRun.h"
#include "RealData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string Real = VELLUM_REALDATA_DIR;
const char* const Rabbit = "Creature\\Rabbit\\Rabbit.m2";

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A client's data folder: the model in common.MPQ, the tables in the locale archive.
class CliDisplays : public testing::Test {
protected:
    void WriteFolder(const std::map<std::string, std::string>& models, const std::map<std::string, std::string>& tables)
    {
        CMpqBuilder common, locale;
        for (const auto& [name, bytes] : models)
            common.Add(name, Bytes(bytes));
        for (const auto& [name, bytes] : tables)
            locale.Add(name, Bytes(bytes));
        std::string error;
        ASSERT_TRUE(common.Write(dir / "common.MPQ", &error)) << error;
        std::filesystem::create_directory(dir / "enUS");
        ASSERT_TRUE(locale.Write(dir / "enUS/locale-enUS.MPQ", &error)) << error;
    }

    void WriteRealFolder()
    {
        WriteFolder({{Rabbit, ReadFileBytes(Real + "/m2/Rabbit.m2")},
                     {"Creature\\Rabbit\\Rabbit00.skin", ReadFileBytes(Real + "/m2/Rabbit00.skin")},
                     {"Creature\\Rabbit\\RabbitSkin.blp", ReadFileBytes(Real + "/blp/RabbitSkin.blp")}},
                    {{"DBFilesClient\\CreatureModelData.dbc", ReadFileBytes(Real + "/dbc/CreatureModelData.dbc")},
                     {"DBFilesClient\\CreatureDisplayInfo.dbc", ReadFileBytes(Real + "/dbc/CreatureDisplayInfo.dbc")},
                     {"DBFilesClient\\AnimationData.dbc", ReadFileBytes(Real + "/dbc/AnimationData.dbc")}});
    }

    CTempDir dir;
};

bool HaveRealRabbit()
{
    return HaveRealData() && std::filesystem::is_regular_file(Real + "/m2/Rabbit.m2") &&
           std::filesystem::is_regular_file(Real + "/dbc/CreatureDisplayInfo.dbc");
}

#define REQUIRE_REAL_RABBIT()                                                    \
    do {                                                                         \
        if (!HaveRealRabbit())                                                   \
            GTEST_SKIP() << "the real rabbit and tables are not present at " << Real; \
    } while (false)

TEST_F(CliDisplays, PrintsEachDisplayOfTheRealRabbitWithItsSkins)
{
    REQUIRE_REAL_RABBIT();
    WriteRealFolder();
    const ProgramResult_t result = RunVellum({"displays", dir.Path(), dir.Path(), Rabbit});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* line : {"328\tRabbitSkinwhite\t\t\n", "1560\tRabbitSkinBrown\t\t\n", "6302\tRabbitSkin\t\t\n",
                             "28726\tRabbitSkin_Spring\t\t\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    EXPECT_EQ(result.out.compare(0, 21, "328\tRabbitSkinwhite\t\t"), 0);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 23);

    const ProgramResult_t sets = RunVellum({"displays", dir.Path(), dir.Path(), "creature/rabbit/RABBIT.M2", "--sets"});
    ASSERT_EQ(sets.exitCode, 0) << sets.err;
    EXPECT_EQ(std::count(sets.out.begin(), sets.out.end(), '\n'), 4);
    EXPECT_EQ(sets.out.compare(0, 26, "328,16191,28288,28289\tRabb"), 0) << sets.out;
    EXPECT_NE(sets.out.find("\tRabbitSkin_Spring\t\t\n"), std::string::npos);

    // The same through the lay out of the .dbd files, for the build.
    const ProgramResult_t dbd = RunVellum(
        {"displays", dir.Path(), dir.Path(), Rabbit, "--dbd", Real + "/dbc/defs", "--build", "3.3.5.12340"});
    ASSERT_EQ(dbd.exitCode, 0) << dbd.err;
    EXPECT_EQ(dbd.out, result.out);
}

TEST_F(CliDisplays, FindsTheTablesInTheDataFolderWhenTheArchiveHoldsOnlyTheModel)
{
    REQUIRE_REAL_RABBIT();
    WriteRealFolder();
    const ProgramResult_t result = RunVellum({"displays", dir.Path(), dir / "common.MPQ", Rabbit});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("6302\tRabbitSkin\t\t\n"), std::string::npos);

    // Without the folder's archives the tables are missing.
    CTempDir empty;
    const ProgramResult_t alone = RunVellum({"displays", empty.Path(), dir / "common.MPQ", Rabbit});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "vellum: no DBFilesClient\\CreatureModelData.dbc in " + (dir / "common.MPQ") + " or " +
                             empty.Path() + "\n");
}

TEST_F(CliDisplays, AModelNoTableNamesPrintsNothing)
{
    WriteFolder({{"Creature\\Owl\\Owl.m2", "MD20"}},
                {{"DBFilesClient\\CreatureModelData.dbc", CreatureFixtures::ModelData({{1, "Creature\\Fox\\Fox.mdx"}})},
                 {"DBFilesClient\\CreatureDisplayInfo.dbc", CreatureFixtures::DisplayInfo({{5, 1, {"Fox", "", ""}}})}});
    const ProgramResult_t result = RunVellum({"displays", dir.Path(), dir.Path(), "Creature\\Owl\\Owl.m2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

struct Failure_t {
    const char* what;
    std::map<std::string, std::string> tables;
    std::vector<std::string> options;
    int exitCode;
    std::string message;   // the start of stderr
};

void PrintTo(const Failure_t& param, std::ostream* out)
{
    *out << param.what;
}


class CliDisplaysFailure : public CliDisplays, public testing::WithParamInterface<Failure_t> {};

TEST_P(CliDisplaysFailure, SaysWhyOnOneLine)
{
    WriteFolder({{"Creature\\Fox\\Fox.m2", "MD20"}}, GetParam().tables);
    std::vector<std::string> args{"displays", dir.Path(), dir.Path(), "Creature\\Fox\\Fox.m2"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProgramResult_t result = RunVellum(args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.compare(0, GetParam().message.size(), GetParam().message), 0) << result.err;
    if (GetParam().exitCode == 1) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

const std::string ModelData = CreatureFixtures::ModelData({{1, "Creature\\Fox\\Fox.mdx"}});
const std::string DisplayInfo = CreatureFixtures::DisplayInfo({{5, 1, {"Fox", "", ""}}});

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDisplaysFailure,
    testing::Values(
        Failure_t{"WrongLayout",
                  {{"DBFilesClient\\CreatureModelData.dbc", ModelData},
                   {"DBFilesClient\\CreatureDisplayInfo.dbc", CreatureFixtures::ShortDisplayInfo({{5, 1, {"Fox", "", ""}}})}},
                  {}, 1,
                  "vellum: DBFilesClient\\CreatureDisplayInfo.dbc has 5 fields in 20 bytes a record, which fits no "
                  "layout known (builds 1.0.0.3980-1.12.3.6141: 12 fields in 48 bytes; builds 2.4.0.8089-2.4.3.8606: 14 "
                  "fields in 56 bytes; builds 3.0.1.8820-3.3.5.12340: 16 fields in 64 bytes); a .dbd folder can "
                  "describe it\n"},
        Failure_t{"MissingModelData", {{"DBFilesClient\\CreatureDisplayInfo.dbc", DisplayInfo}}, {}, 1,
                  "vellum: no DBFilesClient\\CreatureModelData.dbc in "},
        Failure_t{"MissingDisplayInfo", {{"DBFilesClient\\CreatureModelData.dbc", ModelData}}, {}, 1,
                  "vellum: no DBFilesClient\\CreatureDisplayInfo.dbc in "},
        Failure_t{"UnknownBuild",
                  {{"DBFilesClient\\CreatureModelData.dbc", ModelData}, {"DBFilesClient\\CreatureDisplayInfo.dbc", DisplayInfo}},
                  {"--build", "4.3.4.15595"}, 1,
                  "vellum: DBFilesClient\\CreatureModelData.dbc: no layout for build 4.3.4.15595 is known"},
        Failure_t{"NoDbdFolder", {}, {"--dbd", "/nonexistent/defs"}, 1, "vellum: "},
        Failure_t{"BadBuild", {}, {"--build", "3.3.5"}, 2, "vellum displays: not a client build: 3.3.5"},
        Failure_t{"UnknownOption", {}, {"--skin", "x"}, 2, ""},
        Failure_t{"TooManyArguments", {}, {"extra"}, 2, ""}),
    [](const testing::TestParamInfo<Failure_t>& info) { return std::string(info.param.what); });

TEST_F(CliDisplays, RefusesAModelTheArchiveDoesNotHold)
{
    WriteFolder({{"Creature\\Fox\\Fox.m2", "MD20"}}, {});
    const ProgramResult_t result = RunVellum({"displays", dir.Path(), dir.Path(), "Creature\\Owl\\Owl.m2"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vellum: no Creature\\Owl\\Owl.m2 in " + dir.Path() + "\n");
}

TEST(CliDisplaysHelp, IsListedAndDescribed)
{
    const ProgramResult_t help = RunVellum({"displays", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: vellum displays DATA_DIR ARCHIVE MODEL", 0), 0u) << help.out;
    const ProgramResult_t all = RunVellum({"--help"});
    EXPECT_NE(all.out.find("  displays    list the displays"), std::string::npos) << all.out;
}

} // namespace
