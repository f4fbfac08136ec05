// The listing read from the archive's tables against the archive library's
// own search, on archives it can search safely: the same entries, records
// and order for every mask, including locales, hash slots pointing at one
// block, deleted slots, blocks that do not exist and entries no list file
// names (which the library names by reading them, and the listing leaves
// out).
#include "ArchScanAdapter.h"
#include "ArchiveEntries.h"
#include "ArchiveReceiver.h"
#include "CheckedArchive.h"
#include "MpqBuilder.h"
#include "MpqCrypt.h"
#include "MpqRawWriter.h"
#include "NameMask.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <StormLib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct Found {
    std::string name;
    uint32_t locale, size, flags, block, storedSize;
    bool operator==(const Found& o) const
    {
        return name == o.name && locale == o.locale && size == o.size && flags == o.flags && block == o.block &&
               storedSize == o.storedSize;
    }
};

std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << f.name << " locale " << f.locale << " block " << f.block << " flags " << std::hex << f.flags
               << std::dec;
}

struct CList : CArchiveReceiver {
    std::vector<Found> found;
    void OnArchScanItem(const MPQData::TFileData& r, int) override
    {
        found.push_back({r.name, r.locale, r.size, r.flags, r.blockIndex, r.compressedSize});
    }
};

// The library's names for entries no list file names: "File" and the block
// index in eight digits, then an extension.
bool IsMadeUpName(const char* name, uint32_t block)
{
    char prefix[20];
    std::snprintf(prefix, sizeof(prefix), "File%08u.", block);
    return std::strncmp(name, prefix, 13) == 0 && std::strchr(name + 13, '.') == nullptr;
}

// The library's search, opened as the checked archive opens it.
std::vector<Found> LibrarySearch(const std::string& path, const char* mask)
{
    std::vector<Found> found;
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY | MPQ_OPEN_NO_ATTRIBUTES | MPQ_OPEN_FORCE_MPQ_V1,
                          &archive))
        return found;
    SFILE_FIND_DATA data;
    HANDLE search = SFileFindFirstFile(archive, mask, &data, nullptr);
    for (bool more = search != nullptr; more; more = SFileFindNextFile(search, &data))
        if (!IsMadeUpName(data.cFileName, data.dwBlockIndex))
            found.push_back({data.cFileName, data.lcLocale, data.dwFileSize, data.dwFileFlags, data.dwBlockIndex,
                             data.dwCompSize});
    if (search)
        SFileFindClose(search);
    SFileCloseArchive(archive);
    return found;
}

std::vector<Found> Listing(const std::string& path, const char* mask)
{
    CVellumObject archive;
    CList list;
    if (archive.Open(path) == 0) {
        CArchScanAdapter adapter(&list);
        archive.ScanFiles(&adapter, mask);
    }
    return list.found;
}

const char* const Masks[] = {"*",          "*.*",       "*.blp",        "*.BLP",   "Interface\\*", "interface/icons/*",
                             "?ound*",     "*?*",       "*\\*\\*",      "README",  "*x",           "*a*b*",
                             "*.?",        "S*\\*.wav", "*\\Icons\\?.*", "",        "*Ü*",          "*.w?v",
                             "*(listfile)", "*\\*.*"};

void ExpectSameAsTheLibrary(const std::string& path)
{
    for (const char* mask : Masks) {
        const std::vector<Found> theirs = LibrarySearch(path, mask);
        const std::vector<Found> mine = Listing(path, mask);
        EXPECT_EQ(mine, theirs) << "mask " << mask;
    }
}

TEST(ArchiveEntries, ListsAsTheLibrarySearchesNamesLocalesAndMethods)
{
    CTempDir dir;
    CMpqBuilder builder;
    const char* const names[] = {"Interface\\Icons\\A.blp", "Interface\\Icons\\b.BLP", "interface\\icons\\c.blp",
                                 "README", "Sound\\Both.wav", "Sound\\Mixed/Slash.wav", "a?b.txt", "x",
                                 "Textures\\Ü-umlaut.blp", "Deep\\er\\and\\deeper\\file.m2", "ab.c", "abc"};
    int i = 0;
    for (const char* name : names) {
        CMpqBuilder::Entry_t entry;
        entry.name = name;
        entry.data.assign(static_cast<size_t>(100 + 37 * i), static_cast<unsigned char>(i));
        entry.compress = i % 2 == 0;
        entry.encrypt = i % 3 == 0;
        builder.Add(entry);
        ++i;
    }
    builder.Add("Sound\\Both.wav", "german", 0x407);
    builder.Add("Sound\\Both.wav", "french", 0x40C);
    builder.Add("Sound\\GermanOnly.wav", "nur deutsch", 0x407);
    const std::string path = dir / "names.MPQ";
    ASSERT_TRUE(builder.Write(path));
    ExpectSameAsTheLibrary(path);
}

// Raw tables: entries no list file names, a list file naming what is not
// there, hash slots deleted, pointing at one block, at a block that does
// not exist or beyond the block table.
TEST(ArchiveEntries, ListsAsTheLibrarySearchesDamagedTablesAndUnnamedEntries)
{
    CTempDir dir;
    CMpqRawWriter writer;
    for (int i = 0; i < 40; ++i) {
        CMpqRawWriter::Entry_t entry;
        entry.name = "Dir" + std::to_string(i % 4) + "\\entry" + std::to_string(i) + (i % 5 ? ".dat" : "");
        entry.data.assign(static_cast<size_t>(10 + i), 'e');
        entry.listed = i % 7 != 3;
        if (i % 11 == 5)
            entry.flags = 0;   // a block that does not exist
        writer.Add(entry);
    }
    writer.AddListedName("Not\\There.txt");
    writer.Add("Long\\" + std::string(300, 'L') + ".txt", "longer than the library's buffer for names");
    const std::string path = dir / "tables.MPQ";
    ASSERT_TRUE(writer.Write(path));

    // Rewrite some hash slots: the header gives where the table lies.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    uint32_t header[8];
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    const uint32_t hashPos = header[4], slots = header[6];
    std::vector<uint32_t> hashes(slots * 4);
    file.seekg(hashPos);
    file.read(reinterpret_cast<char*>(hashes.data()), static_cast<std::streamsize>(hashes.size() * 4));
    const uint32_t key = MpqCrypt::HashName("(hash table)", MpqCrypt::HashFileKey);
    MpqCrypt::Decrypt(hashes.data(), hashes.size(), key);
    std::vector<uint32_t> used;
    for (uint32_t s = 0; s < slots; ++s)
        if (hashes[s * 4 + 3] != 0xFFFFFFFFu)
            used.push_back(s);
    ASSERT_GT(used.size(), 20u);
    hashes[used[1] * 4 + 3] = 0xFFFFFFFEu;            // deleted
    hashes[used[2] * 4 + 3] = hashes[used[3] * 4 + 3];  // two slots, one block
    hashes[used[4] * 4 + 3] |= 0x10000000u;            // high bits the library masks off
    hashes[used[5] * 4 + 3] = 0x00100000u;             // beyond the block table
    hashes[used[6] * 4 + 2] = 0x0409;                  // another locale
    CMpqRawWriter::Encrypt(hashes, key);
    file.seekp(hashPos);
    file.write(reinterpret_cast<const char*>(hashes.data()), static_cast<std::streamsize>(hashes.size() * 4));
    file.close();

    ExpectSameAsTheLibrary(path);
}

// Opening an entry by a name gives it that name, as with the library; its
// search reports at most MAX_PATH - 1 characters of it.
TEST(ArchiveEntries, ANameLongerThanTheLibrarysBufferIsCutAsItsSearchCutsIt)
{
    CTempDir dir;
    CMpqRawWriter writer;
    const std::string name = "Long\\" + std::string(MAX_PATH + 100, 'L') + ".txt";
    CMpqRawWriter::Entry_t entry;
    entry.name = name;
    entry.data.assign(5, 'l');
    entry.listed = false;
    writer.Add(entry);
    const std::string path = dir / "long.MPQ";
    ASSERT_TRUE(writer.Write(path));

    std::vector<Found> theirs;
    HANDLE archive = nullptr, file = nullptr;
    ASSERT_TRUE(SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY | MPQ_OPEN_FORCE_MPQ_V1, &archive));
    ASSERT_TRUE(SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file));
    SFileCloseFile(file);
    SFILE_FIND_DATA data;
    HANDLE search = SFileFindFirstFile(archive, "L*", &data, nullptr);
    ASSERT_NE(search, nullptr);
    theirs.push_back({data.cFileName, data.lcLocale, data.dwFileSize, data.dwFileFlags, data.dwBlockIndex,
                      data.dwCompSize});
    SFileFindClose(search);
    SFileCloseArchive(archive);

    CVellumObject vellum;
    ASSERT_EQ(0, vellum.Open(path));
    std::vector<unsigned char> bytes;
    ASSERT_EQ(0, vellum.ReadWhole(name, bytes, 100));
    CList list;
    CArchScanAdapter adapter(&list);
    ASSERT_EQ(0, vellum.ScanFiles(&adapter, "L*"));
    EXPECT_EQ(list.found, theirs);
    ASSERT_EQ(list.found.size(), 1u);
    EXPECT_EQ(list.found[0].name, name.substr(0, MAX_PATH - 1));
}

TEST(ArchiveEntries, FindGivesEverySlotOfANameInProbeOrderWithItsLocale)
{
    CTempDir dir;
    CMpqBuilder builder;
    builder.Add("Sound\\Both.wav", "neutral");
    builder.Add("Sound\\Both.wav", "german", 0x407);
    builder.Add("Other.txt", "other");
    const std::string path = dir / "find.MPQ";
    ASSERT_TRUE(builder.Write(path));

    CCheckedArchive archive;
    ASSERT_TRUE(archive.Open(path, false));
    const std::vector<ArchiveEntry_t> both = archive.Entries().Find("sound/both.WAV");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].hashIndex, both[1].hashIndex);
    EXPECT_EQ(both[0].locale + both[1].locale, 0x407u);
    for (const ArchiveEntry_t& entry : both) {
        EXPECT_NE(entry.flags & MPQ_FILE_EXISTS, 0u);
        EXPECT_TRUE(entry.name.empty());   // opened without names
    }
    EXPECT_TRUE(archive.Entries().Find("Missing.txt").empty());
}

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class NameMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(NameMask, MatchesAsTheLibrarySearch)
{
    EXPECT_EQ(CNameMask::Matches(GetParam().name, GetParam().mask), GetParam().matches)
        << GetParam().name << " / " << GetParam().mask;
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveEntries, NameMask,
    ::testing::Values(MaskCase{"Interface\\Icons\\A.blp", "*", true}, MaskCase{"README", "*.*", false},
                      MaskCase{"Interface\\Icons\\A.blp", "interface/ICONS/*.BLP", true},
                      MaskCase{"abc", "a?c", true}, MaskCase{"ac", "a?c", false}, MaskCase{"abc", "?", false},
                      MaskCase{"abc", "", false}, MaskCase{"", "", true}, MaskCase{"", "*", true},
                      MaskCase{"abc", "*c", true}, MaskCase{"abcabc", "*bc", true}, MaskCase{"abcabd", "*bc", false},
                      // After a star, "?" is first compared as it is.
                      MaskCase{"abc", "*?", false}, MaskCase{"ab?c", "*?c", true},
                      // The library loops forever on "**".
                      MaskCase{"abc", "a**c", true}, MaskCase{"abc", "**", true}, MaskCase{"abc", "x**", false},
                      MaskCase{"\xDC" "ber.txt", "\xFC*", false}, MaskCase{"\xDC" "ber.txt", "\xDC*", true}));

} // namespace
