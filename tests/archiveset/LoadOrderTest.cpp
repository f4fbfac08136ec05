// The order a data folder's archives load in: stems piece by piece with
// numbers by value, the four groups, the locale folder.
#include "DataFolderFixture.h"
#include "LoadOrder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

struct StemCase {
    const char* lower;
    const char* higher;
};

class StemOrder : public testing::TestWithParam<StemCase> {};

TEST_P(StemOrder, PutsTheFirstBeforeTheSecondAndNotTheOtherWayRound)
{
    EXPECT_TRUE(CLoadOrder::StemLess(GetParam().lower, GetParam().higher));
    EXPECT_FALSE(CLoadOrder::StemLess(GetParam().higher, GetParam().lower));
}

INSTANTIATE_TEST_SUITE_P(Stems, StemOrder,
                         testing::Values(StemCase{"common", "common-2"}, StemCase{"common-2", "expansion"},
                                         StemCase{"patch", "patch-2"}, StemCase{"patch-2", "patch-3"},
                                         StemCase{"patch-3", "patch-10"}, StemCase{"Patch-9", "patch-10"},
                                         StemCase{"patch-2", "PATCH-10"}, StemCase{"patch-enUS", "patch-enUS-2"},
                                         StemCase{"patch-enUS-2", "patch-enUS-10"}, StemCase{"a9b", "a10a"},
                                         StemCase{"COMMON", "common2"}, StemCase{"x-02", "x-3"},
                                         StemCase{"lichking", "Locale-enUS"}));

TEST(StemOrder, IsStrictForStemsThatDifferOnlyInCaseOrLeadingZeros)
{
    EXPECT_FALSE(CLoadOrder::StemLess("patch", "patch"));
    EXPECT_NE(CLoadOrder::StemLess("Patch", "patch"), CLoadOrder::StemLess("patch", "Patch"));
    EXPECT_NE(CLoadOrder::StemLess("x-2", "x-02"), CLoadOrder::StemLess("x-02", "x-2"));
}

TEST(LocaleName, IsTwoLowerThenTwoUpperCaseLetters)
{
    EXPECT_TRUE(CLoadOrder::IsLocaleName("enUS"));
    EXPECT_TRUE(CLoadOrder::IsLocaleName("zhCN"));
    for (const char* name : {"enus", "ENUS", "EnUS", "enU", "enUSx", "e1US", "Data"})
        EXPECT_FALSE(CLoadOrder::IsLocaleName(name)) << name;
}

std::vector<std::string> Labels(const std::vector<LoadOrderArchive_t>& archives)
{
    std::vector<std::string> labels;
    for (const auto& archive : archives)
        labels.push_back(archive.label);
    return labels;
}

TEST(LoadOrder, PutsBaseThenLocaleThenPatchesThenLocalePatchesOfTheFirstLocale)
{
    CTempDir dir;
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    std::vector<LoadOrderArchive_t> archives;
    std::string error;
    ASSERT_TRUE(CLoadOrder::Find(dir.Path(), "", archives, error)) << error;
    EXPECT_EQ(Labels(archives),
              (std::vector<std::string>{"common.MPQ", "common-2.MPQ", "expansion.MPQ", "enUS/locale-enUS.MPQ",
                                        "patch.MPQ", "patch-2.MPQ", "patch-10.MPQ", "enUS/patch-enUS.MPQ"}));
    EXPECT_EQ(archives[3].path, (std::filesystem::path(dir.Path()) / "enUS" / "locale-enUS.MPQ").string());
    EXPECT_EQ(CLoadOrder::Locales(dir.Path()), (std::vector<std::string>{"enUS", "frFR"}));
}

TEST(LoadOrder, TakesTheLocaleFolderAskedForAndAnyCaseOfTheSuffix)
{
    CTempDir dir;
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    std::filesystem::rename(dir / "frFR/locale-frFR.MPQ", dir / "frFR/locale-frFR.mpq");
    std::vector<LoadOrderArchive_t> archives;
    std::string error;
    ASSERT_TRUE(CLoadOrder::Find(dir.Path(), "frFR", archives, error)) << error;
    EXPECT_EQ(Labels(archives), (std::vector<std::string>{"common.MPQ", "common-2.MPQ", "expansion.MPQ",
                                                          "frFR/locale-frFR.mpq", "patch.MPQ", "patch-2.MPQ",
                                                          "patch-10.MPQ"}));
}

TEST(LoadOrder, TakesTheLocaleArchivesTheClientKnowsInItsOrderThenTheOthersByStem)
{
    CTempDir dir;
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    // Written in an order that is neither of the two, in mixed letter case.
    for (const char* name : {"lichking-speech-enUS.MPQ", "zzz-enUS.MPQ", "Expansion-Locale-enUS.MPQ",
                             "lichking-locale-enUS.MPQ", "speech-enUS.MPQ", "base-enUS.MPQ", "extra-enUS.MPQ",
                             "backup-enUS.MPQ", "expansion-speech-enUS.MPQ", "patch-enUS-2.MPQ"})
        ASSERT_TRUE(std::filesystem::copy_file(dir / "enUS/locale-enUS.MPQ", dir / (std::string("enUS/") + name)));
    std::vector<LoadOrderArchive_t> archives;
    std::string error;
    ASSERT_TRUE(CLoadOrder::Find(dir.Path(), "", archives, error)) << error;
    EXPECT_EQ(Labels(archives),
              (std::vector<std::string>{"common.MPQ", "common-2.MPQ", "expansion.MPQ", "enUS/base-enUS.MPQ",
                                        "enUS/backup-enUS.MPQ", "enUS/locale-enUS.MPQ", "enUS/speech-enUS.MPQ",
                                        "enUS/Expansion-Locale-enUS.MPQ", "enUS/expansion-speech-enUS.MPQ",
                                        "enUS/lichking-locale-enUS.MPQ", "enUS/lichking-speech-enUS.MPQ",
                                        "enUS/extra-enUS.MPQ", "enUS/zzz-enUS.MPQ", "patch.MPQ", "patch-2.MPQ",
                                        "patch-10.MPQ", "enUS/patch-enUS.MPQ", "enUS/patch-enUS-2.MPQ"}));
}

TEST(LoadOrder, RefusesAMissingLocaleAFolderWithoutArchivesAndAMissingFolder)
{
    CTempDir dir;
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    std::vector<LoadOrderArchive_t> archives;
    std::string error;
    EXPECT_FALSE(CLoadOrder::Find(dir.Path(), "deDE", archives, error));
    EXPECT_NE(error.find("deDE"), std::string::npos) << error;
    EXPECT_FALSE(CLoadOrder::Find(dir / "Interface", "", archives, error));
    EXPECT_NE(error.find("no archive"), std::string::npos) << error;
    EXPECT_FALSE(CLoadOrder::Find(dir / "absent", "", archives, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
