// The three ways the format readers get an entry's bytes by name: one
// archive, a data folder's merged view and a plain folder on disk. Each
// hands out the same bytes under the same name, says why when it cannot,
// refuses entries above the size asked for, and matches names without
// regard to case.
#include "ArchiveEntrySource.h"
#include "ArchiveSet.h"
#include "FolderEntrySource.h"
#include "MergedEntrySource.h"
#include "MpqBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Kind { Archive, Merged, Folder };

const char* const Model = "Creature\\Bear\\Bear.m2";

std::string Text(const CEntrySource::Bytes_t& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class EntrySourceTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        switch (GetParam()) {
        case Kind::Archive: {
            CMpqBuilder archive;
            archive.Add(Model, std::string("bear"));
            ASSERT_TRUE(archive.Write(dir / "a.MPQ"));
            source = std::make_unique<CArchiveEntrySource>(dir / "a.MPQ");
            break;
        }
        case Kind::Merged: {
            fs::create_directories(dir / "Data");
            CMpqBuilder base, patch;
            base.Add(Model, std::string("an older bear"));
            patch.Add(Model, std::string("bear"));
            ASSERT_TRUE(base.Write(dir / "Data/base.MPQ"));
            ASSERT_TRUE(patch.Write(dir / "Data/patch.MPQ"));
            auto set = std::make_shared<CArchiveSet>();
            ASSERT_TRUE(set->Open(dir / "Data", {})) << set->Error();
            source = std::make_unique<CMergedEntrySource>(std::move(set), dir / "Data");
            break;
        }
        case Kind::Folder:
            fs::create_directories(dir / "loose/Creature/Bear");
            std::ofstream(dir / "loose/Creature/Bear/Bear.m2", std::ios::binary) << "bear";
            std::ofstream(dir / "secret.txt", std::ios::binary) << "outside";
            source = std::make_unique<CFolderEntrySource>(dir / "loose");
            break;
        }
    }

    CTempDir dir;
    std::unique_ptr<CEntrySource> source;
};

TEST_P(EntrySourceTest, HandsOutAnEntrysBytesByNameInAnyCase)
{
    for (const char* name : {Model, "CREATURE\\bear\\BEAR.M2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(source->Exists(name));
        const TResult<CEntrySource::Bytes_t> read = source->Read(name);
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ("bear", Text(read.Value()));
        EXPECT_TRUE(read.Error().empty());
    }
}

TEST_P(EntrySourceTest, AMissingEntryFailsWithAMessageNamingIt)
{
    EXPECT_FALSE(source->Exists("Creature\\Wolf\\Wolf.m2"));
    const TResult<CEntrySource::Bytes_t> read = source->Read("Creature\\Wolf\\Wolf.m2");
    ASSERT_FALSE(read);
    EXPECT_NE(std::string::npos, read.Error().find("Creature\\Wolf\\Wolf.m2")) << read.Error();
}

TEST_P(EntrySourceTest, AnEntryLargerThanAskedForIsRefused)
{
    EXPECT_TRUE(source->ReadAtMost(Model, 4));
    const TResult<CEntrySource::Bytes_t> read = source->ReadAtMost(Model, 3);
    ASSERT_FALSE(read);
    EXPECT_NE(std::string::npos, read.Error().find(Model)) << read.Error();
}

INSTANTIATE_TEST_SUITE_P(Sources, EntrySourceTest, ::testing::Values(Kind::Archive, Kind::Merged, Kind::Folder),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Archive ? "Archive"
                                    : info.param == Kind::Merged ? "Merged"
                                                                 : "Folder";
                         });

TEST(MergedEntrySourceTest, ReadsTheLastArchivesVersionUnderSlashesToo)
{
    CTempDir dir;
    fs::create_directories(dir / "Data");
    CMpqBuilder base, patch;
    base.Add(Model, std::string("old"));
    patch.Add(Model, std::string("new"));
    ASSERT_TRUE(base.Write(dir / "Data/base.MPQ"));
    ASSERT_TRUE(patch.Write(dir / "Data/patch.MPQ"));
    auto set = std::make_shared<CArchiveSet>();
    ASSERT_TRUE(set->Open(dir / "Data", {})) << set->Error();
    CMergedEntrySource source(set, "Data");
    const TResult<CEntrySource::Bytes_t> read = source.Read("creature/bear/bear.m2");
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ("new", Text(read.Value()));
    EXPECT_TRUE(source.Exists("CREATURE/Bear/Bear.m2"));
}

TEST(FolderEntrySourceTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    CTempDir dir;
    fs::create_directories(dir / "loose");
    std::ofstream(dir / "secret.txt", std::ios::binary) << "outside";
    CFolderEntrySource source(dir / "loose");
    for (const std::string& name :
         std::vector<std::string>{"..\\secret.txt", "../secret.txt", "sub/../../secret.txt", dir / "secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(source.Exists(name));
        EXPECT_FALSE(source.Read(name));
    }
}

TEST(ArchiveEntrySourceTest, AnArchiveThatCannotBeOpenedSaysSo)
{
    CTempDir dir;
    CArchiveEntrySource source(dir / "none.MPQ");
    EXPECT_FALSE(source.Exists(Model));
    const TResult<CEntrySource::Bytes_t> read = source.Read(Model);
    ASSERT_FALSE(read);
    EXPECT_NE(std::string::npos, read.Error().find("none.MPQ")) << read.Error();
}

} // namespace
