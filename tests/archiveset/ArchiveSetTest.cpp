// The merged view of a data folder: the last archive holding a name wins
// whatever case or separator it spells the name in, a deletion marker hides
// it, outside list files name entries no archive's list names, and every
// read gets the winning version.
#include "ArchiveSet.h"
#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "DataFolderFixture.h"
#include "MpqRawWriter.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class MergedFolder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DataFolderFixture::Write(dir.Path())); }

    // Winning archive label by name, as the merged view shows it.
    std::map<std::string, std::string> Winners(const CArchiveSet& set) const
    {
        std::map<std::string, std::string> winners;
        for (const MergedEntry_t& merged : set.Entries())
            winners[std::string(merged.entry.name)] = set.Archive(merged.archive).label;
        return winners;
    }

    std::string Read(CVellumObject& object, const std::string& name) const
    {
        std::vector<unsigned char> bytes;
        if (object.ReadWhole(name, bytes, 1 << 20) != 0)
            return "<unreadable>";
        return std::string(bytes.begin(), bytes.end());
    }

    CTempDir dir;
};

TEST_F(MergedFolder, KeepsTheLastArchivesVersionOfEachNameAndHidesDeletedOnes)
{
    CArchiveSet set;
    ASSERT_TRUE(set.Open(dir.Path(), {})) << set.Error();
    ASSERT_EQ(set.ArchiveCount(), 8u);
    const std::map<std::string, std::string> expected = {
        {"(listfile)", "enUS/patch-enUS.MPQ"},
        {"Data\\Shared.txt", "patch.MPQ"},
        {"Data\\Patched.txt", "patch-10.MPQ"},
        {"Data\\Locale.txt", "enUS/patch-enUS.MPQ"},
    };
    EXPECT_EQ(Winners(set), expected);
    const MergedEntry_t* shared = set.Find("DATA/shared.TXT");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->overridden, 4u);
    EXPECT_EQ(set.Find("Sound\\Old.wav"), nullptr);
    EXPECT_EQ(set.Find("Hidden\\Secret.txt")->archive, 0u);   // unlisted, still found by its hash
}

TEST_F(MergedFolder, ListsEveryHolderInLoadOrderWithTheDeletionMarker)
{
    CArchiveSet set;
    ASSERT_TRUE(set.Open(dir.Path(), {})) << set.Error();
    const auto holders = set.Holders("sound/old.WAV");
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(set.Archive(holders[0].archive).label, "common.MPQ");
    EXPECT_FALSE(holders[0].Deleted());
    EXPECT_EQ(holders[0].entry.fileSize, 3u);
    EXPECT_EQ(set.Archive(holders[1].archive).label, "patch-2.MPQ");
    EXPECT_TRUE(holders[1].Deleted());
    EXPECT_TRUE(set.Holders("Data\\Nowhere.txt").empty());
}

TEST_F(MergedFolder, TakesTheLocaleAskedForAndNamesUnlistedEntriesFromOutsideListFiles)
{
    const std::string listFile = dir.Write("extra.txt", "Hidden\\Secret.txt\r\nNot\\There.txt\n");
    CArchiveSet set;
    ASSERT_TRUE(set.Open(dir.Path(), {"frFR", {listFile}})) << set.Error();
    EXPECT_EQ(set.ArchiveCount(), 7u);
    const std::map<std::string, std::string> winners = Winners(set);
    EXPECT_EQ(winners.at("Data\\Locale.txt"), "frFR/locale-frFR.MPQ");
    EXPECT_EQ(winners.at("Hidden\\Secret.txt"), "common.MPQ");
    EXPECT_EQ(winners.count("Not\\There.txt"), 0u);
}

TEST_F(MergedFolder, RefusesAMissingListFileOrLocaleAndADamagedArchive)
{
    CArchiveSet set;
    EXPECT_FALSE(set.Open(dir.Path(), {"", {dir / "absent.txt"}}));
    EXPECT_NE(set.Error().find("absent.txt"), std::string::npos) << set.Error();
    EXPECT_FALSE(set.Open(dir.Path(), {"deDE", {}}));
    dir.Write("patch-3.MPQ", std::string("MPQ\x1a", 4) + std::string(60, '\xff'));
    EXPECT_FALSE(set.Open(dir.Path(), {}));
    EXPECT_NE(set.Error().find("patch-3.MPQ"), std::string::npos) << set.Error();
    EXPECT_EQ(set.ArchiveCount(), 0u);
}

TEST_F(MergedFolder, AnUnlistedEntryOfALaterArchiveStillReplacesTheNamedOne)
{
    CMpqRawWriter writer;
    CMpqRawWriter::Entry_t patched;
    patched.name = "Data\\Patched.txt";
    patched.data = {'p', 'a', 't', 'c', 'h', '-', '1', '1'};
    patched.listed = false;
    writer.Add(patched);
    ASSERT_TRUE(writer.Write(dir / "patch-11.MPQ"));
    CArchiveSet set;
    ASSERT_TRUE(set.Open(dir.Path(), {})) << set.Error();
    EXPECT_EQ(Winners(set).at("Data\\Patched.txt"), "patch-11.MPQ");
    EXPECT_EQ(set.Find("data\\patched.txt")->overridden, 2u);
    CVellumObject object;
    ASSERT_EQ(object.Open(dir.Path()), 0);
    EXPECT_EQ(Read(object, "Data\\Patched.txt"), "patch-11");
}

struct CNames : CArchiveReceiver {
    std::vector<std::pair<std::string, uint32_t>> seen;
    void OnArchScanItem(const MPQData::TFileData& record, int) override { seen.push_back({record.name, record.archive}); }
};

TEST_F(MergedFolder, OpensAsOneArchiveWhoseReadsGetTheWinningVersion)
{
    CVellumObject object;
    ASSERT_EQ(object.Open(dir.Path()), 0) << object.OpenError();
    EXPECT_TRUE(object.IsFolder());
    EXPECT_EQ(Read(object, "data\\shared.txt"), "patch");
    EXPECT_EQ(Read(object, "Data/Patched.txt"), "patch-10");
    EXPECT_EQ(Read(object, "Data\\Locale.txt"), "patch-enUS");
    EXPECT_EQ(Read(object, "Sound\\Old.wav"), "<unreadable>");
    CTempDir out;
    EXPECT_EQ(object.ExtractFile("Data\\Patched.txt", out / "patched.txt"), 0);
    EXPECT_EQ(ReadFileBytes(out / "patched.txt"), "patch-10");
    EXPECT_NE(object.ExtractFile("Sound\\Old.wav", out / "old.wav"), 0);

    CNames names;
    CArchScanAdapter adapter(&names);
    ASSERT_EQ(object.ScanFiles(&adapter, "*"), 0);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"(listfile)", 7}, {"Data\\Locale.txt", 7}, {"Data\\Patched.txt", 6}, {"Data\\Shared.txt", 4}};
    EXPECT_EQ(names.seen, expected);

    std::string from;
    std::vector<std::string> overrides;
    ASSERT_TRUE(object.Provenance("DATA\\SHARED.TXT", from, overrides));
    EXPECT_EQ(from, "patch.MPQ");
    EXPECT_EQ(overrides, (std::vector<std::string>{"common.MPQ", "common-2.MPQ", "expansion.MPQ",
                                                   "enUS/locale-enUS.MPQ"}));
    EXPECT_FALSE(object.Provenance("Sound\\Old.wav", from, overrides));
}

TEST(OutsideListFile, NamesAnUnlistedEntryOfASingleArchive)
{
    CTempDir dir;
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    CNames names;
    CArchScanAdapter adapter(&names);
    CVellumObject object;
    ASSERT_EQ(object.Open(dir / "common.MPQ", {"", {dir.Write("names.txt", "Hidden\\Secret.txt\n")}}), 0);
    object.ScanFiles(&adapter, "Hidden\\*");
    ASSERT_EQ(names.seen.size(), 1u);
    EXPECT_EQ(names.seen[0].first, "Hidden\\Secret.txt");
    EXPECT_NE(object.Open(dir / "common.MPQ", {"", {dir / "absent.txt"}}), 0);
    EXPECT_NE(object.OpenError().find("absent.txt"), std::string::npos);
}

} // namespace
