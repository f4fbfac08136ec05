// The command line on a data folder: the merged view in list, which,
// extract, dump and tree, the locale folder and outside list files.
#include "DataFolderFixture.h"
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "MpqRawWriter.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::vector<std::string>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

class CliDataFolder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DataFolderFixture::Write(dir.Path())); }

    // Name and archive (first and last column) of each listed line.
    std::vector<std::pair<std::string, std::string>> Listed(const std::vector<std::string>& args)
    {
        const ProgramResult_t result = RunVellum(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::pair<std::string, std::string>> listed;
        for (const auto& row : Rows(result.out)) {
            EXPECT_EQ(row.size(), 7u);
            listed.push_back({row.front(), row.back()});
        }
        return listed;
    }

    CTempDir dir;
};

TEST_F(CliDataFolder, ListPrintsTheWinningEntriesSortedWithTheirArchive)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"(listfile)", "enUS/patch-enUS.MPQ"},
        {"Data\\Locale.txt", "enUS/patch-enUS.MPQ"},
        {"Data\\Patched.txt", "patch-10.MPQ"},
        {"Data\\Shared.txt", "patch.MPQ"},
    };
    EXPECT_EQ(Listed({"list", dir.Path(), "*"}), expected);
    const ProgramResult_t shared = RunVellum({"list", dir.Path(), "data/SHARED.*"});
    EXPECT_EQ(shared.out, "Data\\Shared.txt\t5\t5\t0x80000000\t0x0\t0\tpatch.MPQ\n");
}

TEST_F(CliDataFolder, ListTakesTheLocaleAndOutsideListFilesNamingUnlistedEntries)
{
    const std::string names = dir.Write("names.txt", "Hidden\\Secret.txt\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Data\\Locale.txt", "frFR/locale-frFR.MPQ"},
        {"Data\\Patched.txt", "patch-10.MPQ"},
        {"Data\\Shared.txt", "patch.MPQ"},
        {"Hidden\\Secret.txt", "common.MPQ"},
    };
    EXPECT_EQ(Listed({"list", dir.Path(), "*.txt", "--locale", "frFR", "--listfile", names}), expected);
    const ProgramResult_t single = RunVellum({"list", dir / "common.MPQ", "Hidden\\*", "--listfile", names});
    EXPECT_EQ(single.out, "Hidden\\Secret.txt\t6\t6\t0x80000000\t0x0\t2\n");
}

TEST_F(CliDataFolder, ListRefusesAnUnknownLocaleAndAMissingListFile)
{
    const ProgramResult_t locale = RunVellum({"list", dir.Path(), "--locale", "deDE"});
    EXPECT_EQ(locale.exitCode, 1);
    EXPECT_NE(locale.err.find("deDE"), std::string::npos) << locale.err;
    const ProgramResult_t listFile = RunVellum({"list", dir.Path(), "--listfile", dir / "absent.txt"});
    EXPECT_EQ(listFile.exitCode, 1);
    EXPECT_NE(listFile.err.find("absent.txt"), std::string::npos) << listFile.err;
    EXPECT_TRUE(listFile.out.empty());
}

TEST_F(CliDataFolder, WhichPrintsEveryHolderInLoadOrderAndDeletionMarkers)
{
    const ProgramResult_t shared = RunVellum({"which", dir.Path(), "data/shared.TXT"});
    EXPECT_EQ(shared.exitCode, 0) << shared.err;
    EXPECT_EQ(shared.out, "common.MPQ\t6\t0x80000000\n"
                          "common-2.MPQ\t8\t0x80000000\n"
                          "expansion.MPQ\t9\t0x80000000\n"
                          "enUS/locale-enUS.MPQ\t6\t0x80000000\n"
                          "patch.MPQ\t5\t0x80000000\n");
    const ProgramResult_t old = RunVellum({"which", dir.Path(), "Sound\\Old.wav"});
    EXPECT_EQ(old.out, "common.MPQ\t3\t0x80000000\npatch-2.MPQ\tdeleted\t0x82000000\n");
    const ProgramResult_t nowhere = RunVellum({"which", dir.Path(), "Data\\Nowhere.txt"});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(nowhere.out.empty());
    EXPECT_EQ(RunVellum({"which", dir.Path()}).exitCode, 2);
}

TEST_F(CliDataFolder, ExtractDumpAndTreeWorkOnTheWinningVersions)
{
    CTempDir out;
    ASSERT_EQ(RunVellum({"extract", dir.Path(), "Data\\Patched.txt", out / "one.txt"}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(out / "one.txt"), "patch-10");
    EXPECT_NE(RunVellum({"extract", dir.Path(), "Sound\\Old.wav", out / "old.wav"}).exitCode, 0);

    const ProgramResult_t all = RunVellum({"extract", dir.Path(), "--all", out / "all", "*.txt"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(ReadFileBytes(out / "all/Data/Shared.txt"), "patch");
    EXPECT_EQ(ReadFileBytes(out / "all/Data/Locale.txt"), "patch-enUS");
    EXPECT_FALSE(std::filesystem::exists(out / "all/Sound"));

    const ProgramResult_t dump = RunVellum({"dump", dir.Path(), "DATA\\LOCALE.TXT"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("70 61 74 63 68 2D 65 6E  55 53"), std::string::npos) << dump.out;   // "patch-enUS"

    const ProgramResult_t tree = RunVellum({"tree", dir.Path(), "*"});
    EXPECT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("Patched.txt"), std::string::npos) << tree.out;
    EXPECT_EQ(tree.out.find("Old.wav"), std::string::npos) << tree.out;
}

// Archives spell a folder differently; the merged tree shows it once, as
// the earliest archive in load order spells it, while one archive alone
// keeps each spelling.
TEST(CliDataFolderTree, AFolderIsOneWhateverItsCaseNamedByTheEarliestArchive)
{
    CTempDir dir;
    const std::vector<std::pair<std::string, std::string>> archives = {
        {"common.MPQ", "World\\Maps\\a.wdt"}, {"expansion.MPQ", "WORLD\\maps\\b.wdt"}, {"patch.MPQ", "world\\MAPS\\c.wdt"}};
    for (const auto& [archive, entry] : archives) {
        CMpqBuilder builder;
        builder.Add(entry, "x");
        ASSERT_TRUE(builder.Write(dir / archive));
    }
    const ProgramResult_t tree = RunVellum({"tree", dir.Path(), "*.wdt"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("\n  World\n    Maps\n      a.wdt\n      b.wdt\n      c.wdt\n"), std::string::npos)
        << tree.out;
    EXPECT_EQ(tree.out.find("WORLD"), std::string::npos) << tree.out;

    const ProgramResult_t alone = RunVellum({"tree", dir / "expansion.MPQ", "*.wdt"});
    EXPECT_NE(alone.out.find("\n  WORLD\n    maps\n      b.wdt\n"), std::string::npos) << alone.out;
}

// The PNG's width, from its header.
uint32_t PngWidth(const std::string& bytes)
{
    if (bytes.size() < 24)
        return 0;
    const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    return at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
}

TEST(CliDataFolderModel, M2xTakesTheModelAndEachTextureFromTheLastArchiveHoldingIt)
{
    CTempDir dir;
    const std::string client = dir / "Data";
    std::filesystem::create_directory(client);
    const std::string model = "Creature\\Cube\\Cube.m2";
    CMpqBuilder common;
    common.Add(model, M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "Tex\\Side.blp", "Tex\\Top.blp")));
    common.Add("Creature\\Cube\\Cube00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    common.Add("Tex\\Side.blp", M2Fixtures::Texture(4, false));
    common.Add("Tex\\Top.blp", M2Fixtures::Texture(4, false));
    ASSERT_TRUE(common.Write(client + "/common.MPQ"));
    CMpqBuilder patch;
    patch.Add("Tex\\Side.blp", M2Fixtures::Texture(8, false));
    ASSERT_TRUE(patch.Write(client + "/patch.MPQ"));
    CMpqRawWriter deletes;
    CMpqRawWriter::Entry_t top;
    top.name = "Tex\\Top.blp";
    top.flags = 0x82000000u;   // exists, deletion marker
    deletes.Add(top);
    ASSERT_TRUE(deletes.Write(client + "/patch-2.MPQ"));

    std::filesystem::create_directory(dir / "out");
    const ProgramResult_t run = RunVellum({"m2x", dir / "elsewhere", client, model, dir / "out/cube.x"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PngWidth(ReadFileBytes(dir / "out/Side.blp.PNG")), 8u);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/Top.blp.PNG"));
}

} // namespace

namespace {

TEST(CliDataFolderHelp, NamesTheLocaleArchivesInTheClientsOrder)
{
    const ProgramResult_t help = RunVellum({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const std::vector<std::string> order = {"base,", "backup,", "locale,", "speech,", "expansion-locale,",
                                            "expansion-speech,", "lichking-locale,", "lichking-speech"};
    size_t at = help.out.find("Data folders:");
    ASSERT_NE(at, std::string::npos) << help.out;
    for (const std::string& name : order) {
        const size_t next = help.out.find(" " + name, at);
        ASSERT_NE(next, std::string::npos) << name;
        at = next + 1;
    }
}

} // namespace
