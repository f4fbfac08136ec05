// Damaged archives that made the archive library abort, divide by zero,
// take gigabytes or overrun a buffer, and damaged entries whose reads and
// extraction reported success: each is refused or fails cleanly now. The
// damage of single entries is in EntryCheckTest.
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
// library take over 20 GB, a sector shift of 23 or more made it divide by a
// sector size of 0, and one of 17 to 22 made it set up buffers of 64 MiB to
// 2 GiB for every entry read.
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
                      HeaderCase{"SectorShift17", [](CMpqRawWriter& w) { w.SetSectorShift(17); }},
                      HeaderCase{"SectorShift22", [](CMpqRawWriter& w) { w.SetSectorShift(22); }},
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

// A copy that stopped early: the library calls it no archive at all.
TEST(ArchiveDamage, AnArchiveCutShortSaysSo)
{
    CTempDir dir;
    const std::string whole = dir / "whole.MPQ";
    ASSERT_TRUE(Small().Write(whole));
    const auto size = std::filesystem::file_size(whole);
    for (const uintmax_t cut : {size / 2, size - 600, size - 40}) {
        const std::string path = dir / "cut.MPQ";
        std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(path, size - cut);
        CVellumObject archive;
        EXPECT_EQ(-1, archive.Open(path)) << cut;
        EXPECT_EQ(archive.OpenError().rfind("the archive is cut short: its tables end at byte ", 0), 0u)
            << cut << ": " << archive.OpenError();
        EXPECT_NE(archive.OpenError().find("the file holds " + std::to_string(size - cut)), std::string::npos)
            << archive.OpenError();
    }
}

TEST(ArchiveDamage, TheSameArchiveUndamagedOpensAndReads)
{
    CTempDir dir;
    const std::string path = dir / "whole.MPQ";
    CMpqRawWriter writer = Small();
    writer.SetSectorShift(16);   // the largest sectors taken
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    std::vector<unsigned char> bytes;
    ASSERT_EQ(0, archive.ReadWhole("Dir\\b.txt", bytes, 1 << 20));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(5000, 'b'));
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
    EXPECT_EQ(archive.ReadError(), "short.bin: its data in truncated.MPQ ends before its declared size");

    CChunks whole;
    CFileReadAdapter wholeAdapter(&whole);
    EXPECT_EQ(0, archive.ReadFile(&wholeAdapter, "whole.txt"));
    EXPECT_EQ(whole.bytes, "whole");
    EXPECT_EQ(archive.ReadError(), "");
}

TEST_F(TruncatedEntry, ExtractionFailsAndLeavesNoFile)
{
    const std::string cut = "short.bin: its data in truncated.MPQ ends before its declared size";
    EXPECT_EQ(-1, archive.ExtractFile("short.bin", dir / "short.out"));
    EXPECT_EQ(archive.ReadError(), cut);
    EXPECT_FALSE(std::filesystem::exists(dir / "short.out"));
    EXPECT_EQ(-1, archive.ExtractFileReplacing("short.bin", dir / "kept.out"));
    EXPECT_EQ(archive.ReadError(), cut);
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.out"));
    EXPECT_EQ(-1, archive.ExtractFile("missing.bin", dir / "missing.out"));
    EXPECT_EQ(archive.ReadError(), "missing.bin: not in truncated.MPQ");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.out"));
    EXPECT_EQ(-1, archive.ExtractFile("whole.txt", dir / "no/such/folder.out"));
    EXPECT_EQ(archive.ReadError().rfind("cannot write " + (dir / "no/such/folder.out"), 0), 0u)
        << archive.ReadError();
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
    EXPECT_EQ(archive.ReadError(), "short.bin: its data in truncated.MPQ ends before its declared size");
    struct rusage after;
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KiB";
}

} // namespace
