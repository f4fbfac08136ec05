// Damaged archives that made the archive library abort, divide by zero,
// take gigabytes or overrun a buffer, and damaged entries whose reads and
// extraction reported success: each is refused or fails cleanly now.
#include "ArchiveReceiver.h"
#include "FileReadAdapter.h"
#include "MpqBuilder.h"
#include "MpqRawWriter.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

struct CChunks : CArchiveReceiver {
    std::string bytes;
    int ends = 0;
    void OnFileReadData(const unsigned char* data, int length) override
    {
        bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
    void OnFileReadEnd() override { ++ends; }
};

CMpqRawWriter Small()
{
    CMpqRawWriter writer;
    writer.Add("a.txt", "alpha");
    writer.Add("Dir\\b.txt", std::string(5000, 'b'));
    return writer;
}

struct HeaderCase {
    const char* label;
    void (*damage)(CMpqRawWriter&);
};

class DamagedHeader : public ::testing::TestWithParam<HeaderCase> {};

// Before, a block table of 134 million entries in an 11 KB file made the
// library take over 20 GB, and a sector shift of 23 or more made it divide
// by a sector size of 0.
TEST_P(DamagedHeader, IsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer = Small();
    GetParam().damage(writer);
    const std::string path = dir / "damaged.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
    EXPECT_FALSE(archive.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveDamage, DamagedHeader,
    ::testing::Values(HeaderCase{"BlockTableLargerThanTheFile", [](CMpqRawWriter& w) { w.SetBlockEntries(0x07FF0003); }},
                      HeaderCase{"HashTableLargerThanTheFile", [](CMpqRawWriter& w) { w.SetHashEntries(0x10000000); }},
                      HeaderCase{"SectorShift23", [](CMpqRawWriter& w) { w.SetSectorShift(23); }},
                      HeaderCase{"SectorShift255", [](CMpqRawWriter& w) { w.SetSectorShift(0xFF); }},
                      HeaderCase{"SectorShiftWithHighByte", [](CMpqRawWriter& w) { w.SetSectorShift(0x01BC); }}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.label); });

// The library searches 4 KiB at a time and takes a header that the file
// cuts short with the rest from its previous read: here the tail of the
// first 4 KiB makes its tables enormous.
TEST(ArchiveDamage, AHeaderTheFileCutsShortIsRefused)
{
    std::string bytes(4096 + 512 + 10, '\0');
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes.replace(4608, 4, "MPQ\x1A");
    put32(4612, 32);
    put32(522 + 14, 0x10000000);   // where the rest of the header comes from
    put32(522 + 18, 0x07FF0003);
    bytes[522 + 4] = 3;
    CTempDir dir;
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(dir.Write("cut.MPQ", bytes)));
}

TEST(ArchiveDamage, TheSameArchiveUndamagedOpensAndReads)
{
    CTempDir dir;
    const std::string path = dir / "whole.MPQ";
    ASSERT_TRUE(Small().Write(path));
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    std::vector<unsigned char> bytes;
    ASSERT_EQ(0, archive.ReadWhole("Dir\\b.txt", bytes, 1 << 20));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(5000, 'b'));
}

// Before, the library read the stored size of such an entry into a buffer of
// its size: a heap overflow with the archive's bytes, at every scan.
TEST(ArchiveDamage, AnUncompressedEntryStoringMoreThanItsSizeIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer = Small();
    CMpqRawWriter::Entry_t entry;
    entry.name = "over.bin";
    entry.data.assign(64, 'o');
    entry.declaredSize = 7;
    entry.flags = 0x81000000u;   // exists, single unit, stored
    writer.Add(entry);
    const std::string path = dir / "over.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

// A compressed entry of two sectors has a sector table of 12 bytes. One
// that claims 13 passed the library's checks and made it read 13 bytes into
// a buffer of 12 (seen only by the sanitizers).
std::vector<uint32_t> LongSectorTable()
{
    return {13, 20, 30};
}

CMpqRawWriter::Entry_t TwoSectorEntry(const std::string& name, const std::vector<uint32_t>& table, uint32_t flags)
{
    CMpqRawWriter::Entry_t entry;
    entry.name = name;
    for (uint32_t word : table)
        for (int i = 0; i < 4; ++i)
            entry.data.push_back(static_cast<unsigned char>((word >> (8 * i)) & 0xFF));
    entry.data.resize(100, 0x5A);
    entry.declaredSize = 5000;   // two sectors of 4096 bytes
    entry.flags = flags;
    return entry;
}

TEST(ArchiveDamage, ASectorTableLongerThanItsSectorsIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer = Small();
    writer.Add(TwoSectorEntry("long.bin", LongSectorTable(), 0x80000200u));   // exists, compressed
    const std::string path = dir / "long.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

TEST(ArchiveDamage, AnEncryptedSectorTableLongerThanItsSectorsIsRefusedWhenRead)
{
    // Encrypted, its table is readable only with the key its name gives.
    const std::string name = "Secret\\long.bin";
    std::vector<uint32_t> table = LongSectorTable();
    CMpqRawWriter::Encrypt(table, CMpqRawWriter::HashName("long.bin", 3) - 1);
    CTempDir dir;
    CMpqRawWriter writer = Small();
    writer.Add(TwoSectorEntry(name, table, 0x80010200u));   // exists, encrypted, compressed
    const std::string path = dir / "secret.MPQ";
    ASSERT_TRUE(writer.Write(path));

    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CChunks chunks;
    CFileReadAdapter adapter(&chunks);
    EXPECT_EQ(-1, archive.ReadFile(&adapter, name));
    EXPECT_EQ(chunks.ends, 0);   // refused before anything is reported
    std::vector<unsigned char> bytes;
    EXPECT_EQ(-1, archive.ReadWhole(name, bytes, 1 << 20));
    EXPECT_EQ(-1, archive.ExtractFile(name, dir / "long.out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "long.out"));
}

// The list file is read as the archive opens, so its table is looked at
// before: the archive is refused.
TEST(ArchiveDamage, AnEncryptedListFileWithALongSectorTableIsRefusedAtOpen)
{
    std::vector<uint32_t> table = LongSectorTable();
    CMpqRawWriter::Encrypt(table, CMpqRawWriter::HashName("(listfile)", 3) - 1);
    CTempDir dir;
    CMpqRawWriter writer = Small();
    writer.SetListFile(false);
    writer.Add(TwoSectorEntry("(listfile)", table, 0x80010200u));
    const std::string path = dir / "listfile.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

// Flags the library does not know are dropped before it reads: such an
// entry counts as stored, and storing more than its size it overran a
// buffer as the last one did.
TEST(ArchiveDamage, AnEntryWithUnknownFlagsStoringMoreThanItsSizeIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer = Small();
    CMpqRawWriter::Entry_t entry;
    entry.name = "odd.bin";
    entry.data.assign(13, 'o');
    entry.declaredSize = 5;
    entry.flags = 0x97CC8C84u;   // exists, single unit, and bits in the compression byte no method uses
    writer.Add(entry);
    const std::string path = dir / "odd.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

// A patch entry's header is 28 bytes; one claiming 40 was read whole into 28.
TEST(ArchiveDamage, APatchHeaderLongerThanItsFieldsIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer = Small();
    CMpqRawWriter::Entry_t entry;
    entry.name = "patch.bin";
    entry.data.assign(64, 0);
    entry.data[0] = 40;
    entry.flags = 0x80100000u;   // exists, patch file, stored
    writer.Add(entry);
    const std::string path = dir / "patch.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

TEST(ArchiveDamage, ArchivesOfEveryFormatStillOpen)
{
    CTempDir dir;
    for (int format = 1; format <= 4; ++format) {
        CMpqBuilder builder;
        builder.SetFormat(format);
        builder.Add("Dir\\a.txt", std::string(9000, 'a'));
        const std::string path = dir / ("v" + std::to_string(format) + ".MPQ");
        ASSERT_TRUE(builder.Write(path));
        CVellumObject archive;
        ASSERT_EQ(0, archive.Open(path)) << format;
        std::vector<unsigned char> bytes;
        EXPECT_EQ(0, archive.ReadWhole("Dir\\a.txt", bytes, 1 << 20)) << format;
        EXPECT_EQ(bytes.size(), 9000u) << format;
    }
}

// An entry that declares more than the archive holds: the library's reads
// end early as at a true end, and its extraction reported success.
class TruncatedEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMpqRawWriter writer;
        writer.Add("whole.txt", "whole");
        CMpqRawWriter::Entry_t entry;
        entry.name = "short.bin";
        entry.data.assign(3000, 's');
        entry.declaredSize = 300u << 20;
        writer.Add(entry);
        path = dir / "truncated.MPQ";
        ASSERT_TRUE(writer.Write(path));
        ASSERT_EQ(0, archive.Open(path));
    }

    CTempDir dir;
    std::string path;
    CVellumObject archive;
};

TEST_F(TruncatedEntry, ReadingEndsAndFails)
{
    CChunks chunks;
    CFileReadAdapter adapter(&chunks);
    EXPECT_EQ(-1, archive.ReadFile(&adapter, "short.bin"));
    EXPECT_EQ(chunks.ends, 1);   // the dump page still sees its end

    CChunks whole;
    CFileReadAdapter wholeAdapter(&whole);
    EXPECT_EQ(0, archive.ReadFile(&wholeAdapter, "whole.txt"));
    EXPECT_EQ(whole.bytes, "whole");
}

TEST_F(TruncatedEntry, ExtractionFailsAndLeavesNoFile)
{
    EXPECT_EQ(-1, archive.ExtractFile("short.bin", dir / "short.out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "short.out"));
    EXPECT_EQ(-1, archive.ExtractFileReplacing("short.bin", dir / "kept.out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.out"));
    EXPECT_EQ(-1, archive.ExtractFile("missing.bin", dir / "missing.out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.out"));
    ASSERT_EQ(0, archive.ExtractFile("whole.txt", dir / "whole.out"));
    EXPECT_EQ(ReadFileBytes(dir / "whole.out"), "whole");
}

// Before, reading whole filled memory to the declared size first.
TEST_F(TruncatedEntry, ReadingWholeFailsWithoutFillingTheDeclaredSize)
{
    struct rusage before;
    ::getrusage(RUSAGE_SELF, &before);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(-1, archive.ReadWhole("short.bin", bytes, 384u << 20));
    EXPECT_TRUE(bytes.empty());
    struct rusage after;
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KiB";
}

} // namespace
