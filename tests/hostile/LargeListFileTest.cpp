// An archive whose list file names a million entries: listing and both
// tree styles finish, list every entry, and hold memory in proportion to the
// entries (the archive library's tables, the tree's items), nothing more.
#include "HostileSupport.h"
#include "MpqRawWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

const int Entries = 1000000;
const int Folders = 500;
const int SubFolders = 37;

// Memory per entry measured at about 250 bytes for a listing and 500 for a
// tree, nearly all of it the archive library's tables and the tree's items;
// the bounds leave room, but not for a copy of everything.
const long ListRssKiB = 400 * 1024;
const long TreeRssKiB = 900 * 1024;

std::string EntryName(int i)
{
    char name[64];
    std::snprintf(name, sizeof(name), "Dir%03d\\Sub%02d\\File%07d.txt", i % Folders, i % SubFolders, i);
    return name;
}

size_t CountLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    size_t lines = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            lines += buffer[i] == '\n';
    }
    return lines;
}

class LargeListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "memory is measured without the sanitizers' own";
#endif
        CMpqRawWriter writer;
        for (int i = 0; i < Entries; ++i)
            writer.Add(EntryName(i), "x");
        archive = run.Path("million.MPQ");
        std::string error;
        ASSERT_TRUE(writer.Write(archive, &error)) << error;
    }

    CHostileRun run;
    std::string archive;
};

TEST_F(LargeListFile, ListPrintsEveryEntryInBoundedMemory)
{
    const ProgramResult_t result = run.Vellum({"list", archive, "*"});
    ASSERT_EQ(result.exitCode, 0) << run.Stderr();
    EXPECT_EQ(CountLines(run.Path("stdout.txt")), size_t(Entries) + 1);   // and the list file
    EXPECT_LT(result.peakRssKiB, ListRssKiB);
}

TEST_F(LargeListFile, DirectoryTreeHoldsEveryEntryInBoundedMemory)
{
    const ProgramResult_t result = run.Vellum({"tree", archive, "*.txt"});
    ASSERT_EQ(result.exitCode, 0) << run.Stderr();
    // The root, each folder, each of its sub-folders in use, every entry.
    size_t subFolders = 0;
    for (int folder = 0; folder < Folders; ++folder) {
        std::set<int> used;
        for (int i = folder; i < Folders * SubFolders; i += Folders)
            used.insert(i % SubFolders);
        subFolders += used.size();
    }
    EXPECT_EQ(CountLines(run.Path("stdout.txt")), 1 + size_t(Folders) + subFolders + size_t(Entries));
    EXPECT_LT(result.peakRssKiB, TreeRssKiB);
}

TEST_F(LargeListFile, CategoryTreeHoldsEveryEntryInBoundedMemory)
{
    const ProgramResult_t result = run.Vellum({"tree", archive, "*", "--category"});
    ASSERT_EQ(result.exitCode, 0) << run.Stderr();
    // The root, seven categories, and right under "Unknown" (".txt" is no
    // suffix the tree knows) every entry and the list file.
    EXPECT_EQ(CountLines(run.Path("stdout.txt")), 1 + 7 + size_t(Entries) + 1);
    EXPECT_LT(result.peakRssKiB, TreeRssKiB);
}

} // namespace
