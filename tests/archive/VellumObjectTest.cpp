/*
 * Runs CVellumObject against archives that CMpqBuilder writes into a temporary folder, and against
 * a real map archive when it is present. An archive is opened first; scans and reads then report
 * through an adapter to a CRecorder, which keeps the reports for comparison, while extraction
 * writes to a path on disk. Calls answer 0 for success and -1 for failure, and OpenError and
 * ReadError hold the reason as text. Besides listing and reading, the tests check what becomes of
 * an open archive after a failed Open, and of an existing file, link or device that is extracted
 * over.
 */
#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "FileReadAdapter.h"
#include "MpqBuilder.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Records every report of a traversal.
struct CRecorder : CArchiveReceiver {
    // Holds the begin and end reports in the order they came. Items and data go into lists of
    // their own, so that a test can compare the whole of events with a short list.
    std::vector<std::string> events;
    std::vector<MPQData::TFileData> records;
    std::vector<int> ordinals;
    std::vector<int> chunks;
    std::string bytes;

    void OnArchScanBegin(const std::string& name) override { events.push_back("begin " + name); }
    void OnArchScanItem(const MPQData::TFileData& r, int ordinal) override
    {
        records.push_back(r);
        ordinals.push_back(ordinal);
    }
    void OnArchScanEnd(int count) override { events.push_back("end " + std::to_string(count)); }
    void OnFileReadBegin(const std::string& name) override { events.push_back("read " + name); }
    void OnFileReadData(const unsigned char* data, int length) override
    {
        // The lengths are kept beside the joined bytes, which no longer show where one chunk
        // ended.
        chunks.push_back(length);
        bytes.append(reinterpret_cast<const char*>(data), length);
    }
    void OnFileReadEnd() override { events.push_back("read end"); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& r : records)
            names.push_back(r.name);
        // Sorted, so that tests do not depend on the order of the scan.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The content depends on the position, so a lost or shifted byte shows up: i * 31 + 7, cut to a
// byte, starts 7, 38, 69 and repeats after 256 bytes.
std::string Pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(i * 31 + 7);
    return s;
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMpqBuilder builder;
        // The two sizes lie on either side of a full chunk of 2048 bytes: A.blp fills one exactly,
        // B.blp needs one byte more.
        builder.Add("Interface\\Icons\\A.blp", Pattern(2048));
        builder.Add("Interface\\Icons\\B.blp", Pattern(2049));
        builder.Add("empty.txt", std::string());
        builder.Add("README", "no dot");
        // The same name is stored twice, under the neutral locale 0 and the German 0x407.
        // GermanOnly.wav below has no neutral version.
        builder.Add("Sound\\Both.wav", "neutral", 0);
        builder.Add("Sound\\Both.wav", "german", 0x407);
        builder.Add("Sound\\GermanOnly.wav", "nur deutsch", 0x407);
        path = dir / "test.MPQ";
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // archive.
        ASSERT_TRUE(builder.Write(path, &error)) << error;
    }

    CTempDir dir;
    std::string path;
};

TEST_F(ArchiveTest, ScanWithStarDotStarListsOnlyNamesWithADot)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CArchScanAdapter adapter(&recorder);
    // The dot in *.* is taken literally, so README is left out.
    ASSERT_EQ(0, archive.ScanFiles(&adapter, "*.*"));
    const auto names = recorder.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "README"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Interface\\Icons\\A.blp"), 1);
    ASSERT_EQ(recorder.events.front(), "begin " + path);
    // The count in the end report is the number of items reported, and the ordinals checked below
    // run from 1 without a gap.
    EXPECT_EQ(recorder.events.back(), "end " + std::to_string(recorder.records.size()));
    for (size_t i = 0; i < recorder.ordinals.size(); ++i)
        EXPECT_EQ(recorder.ordinals[i], static_cast<int>(i + 1));
}

TEST_F(ArchiveTest, ScanWithStarListsEveryNamedEntryAndEachLocaleOnce)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CArchScanAdapter adapter(&recorder);
    ASSERT_EQ(0, archive.ScanFiles(&adapter, "*"));
    const auto names = recorder.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "README"), 1);
    // Two records, one for each locale. Their locales are sorted before the comparison, as the
    // order in which they come does not matter.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Sound\\Both.wav"), 2);
    std::vector<uint32_t> locales;
    for (const auto& r : recorder.records)
        if (r.name == "Sound\\Both.wav")
            locales.push_back(r.locale);
    std::sort(locales.begin(), locales.end());
    EXPECT_EQ(locales, (std::vector<uint32_t>{0, 0x407}));
}

TEST_F(ArchiveTest, RecordCarriesSizesFlagsAndPosition)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CArchScanAdapter adapter(&recorder);
    // This mask fits a single entry, so the record can be checked by index.
    ASSERT_EQ(0, archive.ScanFiles(&adapter, "*B.blp"));
    ASSERT_EQ(recorder.records.size(), 1u);
    const auto& r = recorder.records[0];
    EXPECT_EQ(r.size, 2049u);
    EXPECT_NE(r.flags & 0x80000000u, 0u);   // the entry exists
    EXPECT_GT(r.compressedSize, 0u);
    EXPECT_GE(r.offset, 32u);               // data lies behind the archive header
}

TEST_F(ArchiveTest, MaskMatchingNothingFailsAfterBeginWithoutEnd)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CArchScanAdapter adapter(&recorder);
    EXPECT_EQ(-1, archive.ScanFiles(&adapter, "*.nothing"));
    // The begin report goes out before it is known that nothing matches, so a receiver must cope
    // with a begin that no end follows.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin " + path}));
}

TEST_F(ArchiveTest, ReadDeliversChunksOf2048Bytes)
{
    struct Case { const char* name; std::vector<int> chunks; size_t size; };
    // 2049 bytes come as 2048 and 1, while exactly 2048 come as one chunk with no empty one after
    // it. An empty entry gives no data report at all, but still its begin and end.
    const Case cases[] = {
        {"Interface\\Icons\\A.blp", {2048}, 2048},
        {"Interface\\Icons\\B.blp", {2048, 1}, 2049},
        {"empty.txt", {}, 0},
    };
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    for (const Case& c : cases) {
        CRecorder recorder;
        CFileReadAdapter adapter(&recorder);
        ASSERT_EQ(0, archive.ReadFile(&adapter, c.name)) << c.name;
        EXPECT_EQ(recorder.chunks, c.chunks) << c.name;
        EXPECT_EQ(recorder.bytes, Pattern(c.size)) << c.name;
        EXPECT_EQ(recorder.events, (std::vector<std::string>{std::string("read ") + c.name, "read end"}));
    }
}

TEST_F(ArchiveTest, ReadAndExtractTakeTheNeutralLocale)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CFileReadAdapter adapter(&recorder);
    // The name alone does not say which of the two stored versions is meant; without a locale in
    // the call, the neutral one is taken.
    ASSERT_EQ(0, archive.ReadFile(&adapter, "Sound\\Both.wav"));
    EXPECT_EQ(recorder.bytes, "neutral");

    const std::string out = dir / "both.wav";
    ASSERT_EQ(0, archive.ExtractFile("Sound\\Both.wav", out));
    EXPECT_EQ(ReadFileBytes(out), "neutral");
}

TEST_F(ArchiveTest, EntryOnlyInAnotherLocaleIsListedButCannotBeRead)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder scan;
    CArchScanAdapter scanAdapter(&scan);
    // The scan goes by the stored entries, whatever their locale, so the name is found here
    // although the read below fails.
    ASSERT_EQ(0, archive.ScanFiles(&scanAdapter, "*GermanOnly*"));
    EXPECT_EQ(scan.records.size(), 1u);

    CRecorder read;
    CFileReadAdapter readAdapter(&read);
    EXPECT_EQ(-1, archive.ReadFile(&readAdapter, "Sound\\GermanOnly.wav"));
    // The failure comes before the begin report, so a receiver hears nothing of a read that cannot
    // start.
    EXPECT_TRUE(read.events.empty());
    EXPECT_EQ(-1, archive.ExtractFile("Sound\\GermanOnly.wav", dir / "g.wav"));
}

TEST_F(ArchiveTest, MissingNameFailsWithoutReport)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CFileReadAdapter adapter(&recorder);
    EXPECT_EQ(-1, archive.ReadFile(&adapter, "no\\such.file"));
    // Unlike a scan without a match, a read of a missing name does not even report its begin.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(-1, archive.ExtractFile("no\\such.file", dir / "x"));
}

TEST_F(ArchiveTest, FailedOpenKeepsThePreviousArchiveOpenAndReadable)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    const std::string folder = dir / "NoArchives";
    std::filesystem::create_directory(folder);
    // The suffix is that of an archive, so the refusal has to come from the content.
    const std::string text = dir.Write("text.MPQ", "this is not an archive at all, just some text");
    // Three ways to fail: no file, a file that is no archive, and a folder without archives in it.
    for (const std::string& bad : {std::string(dir / "missing.MPQ"), text, folder}) {
        EXPECT_EQ(-1, archive.Open(bad)) << bad;
        EXPECT_FALSE(archive.OpenError().empty()) << bad;
        EXPECT_TRUE(archive.IsOpen()) << bad;
        // Trying the folder must not leave the object in folder mode while the old archive stays
        // open.
        EXPECT_FALSE(archive.IsFolder()) << bad;
        EXPECT_EQ(archive.ArchiveName(), path);
        CRecorder recorder;
        CArchScanAdapter adapter(&recorder);
        // The archive has to work after each failure, not merely count as open: it is scanned,
        // extracted from and read whole.
        EXPECT_EQ(0, archive.ScanFiles(&adapter, "*"));
        EXPECT_FALSE(recorder.events.empty());
        // The library's failed open of a missing file closed descriptor 0,
        // which the open archive may hold (the tests run without stdin).
        EXPECT_EQ(0, archive.ExtractFile("README", dir / "r")) << bad << ": " << archive.ReadError();
        std::vector<unsigned char> whole;
        EXPECT_EQ(0, archive.ReadWhole("README", whole, 100)) << archive.ReadError();
        EXPECT_EQ(std::string(whole.begin(), whole.end()), "no dot");
    }
    archive.Close();
    EXPECT_FALSE(archive.IsOpen());
    // After Close there is no earlier archive to fall back on, so the same extraction that worked
    // in the loop fails.
    EXPECT_EQ(-1, archive.ExtractFile("README", dir / "r"));
}

TEST_F(ArchiveTest, ExtractingOverALinkOrADeviceNeverReplacesIt)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    const std::string target = dir.Write("real.txt", "keep me");
    const std::string link = dir / "link";
    ASSERT_EQ(0, ::symlink(target.c_str(), link.c_str()));

    // The failing call comes first, while the target still holds its old text, to show that
    // nothing is emptied or replaced for an entry that does not exist.
    EXPECT_EQ(-1, archive.ExtractFileReplacing("no\\such.file", link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), "keep me");

    ASSERT_EQ(0, archive.ExtractFileReplacing("README", link));   // written through the link
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), "no dot");

    // Putting a new file in the place of the old one would turn the device into a plain file if
    // the tests run as root; the last check would notice that.
    EXPECT_EQ(0, archive.ExtractFileReplacing("README", "/dev/null"));
    EXPECT_EQ(-1, archive.ExtractFileReplacing("no\\such.file", "/dev/null"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Gives the permission bits with the set-id and sticky bits. A failed stat gives 0, the same as
// mode 0000, so the file must exist for the answer to mean anything.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(ArchiveTest, ExtractingOverAFileKeepsItsModeAndRefusesAReadOnlyOne)
{
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    // 0200 lets the owner write but not read, which is why the content is compared only for modes
    // with the owner's read bit. As each of these modes allows writing, the next round can write
    // its old text over the same file.
    for (const mode_t mode : {0600, 0640, 0755, 0200}) {
        const std::string target = dir.Write("kept.txt", "old");
        ASSERT_EQ(0, ::chmod(target.c_str(), mode));
        ASSERT_EQ(0, archive.ExtractFileReplacing("README", target)) << std::oct << mode;
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
        if (mode & S_IRUSR) {
            EXPECT_EQ(ReadFileBytes(target), "no dot");
        }
    }
    // A read-only file is left as it is, by every user, root too.
    for (const mode_t mode : {0444, 0400, 0000}) {
        const std::string target = dir.Write("readonly.txt", "keep me");
        ASSERT_EQ(0, ::chmod(target.c_str(), mode));
        EXPECT_EQ(-1, archive.ExtractFileReplacing("README", target)) << std::oct << mode;
        EXPECT_EQ(ModeOf(target), mode);
        // Gives the owner access again, both to read the content back and to let the next round
        // write the file anew.
        ASSERT_EQ(0, ::chmod(target.c_str(), 0600));
        EXPECT_EQ(ReadFileBytes(target), "keep me");
        // A refused extraction must not leave a partly written .part file beside the target.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

TEST_F(ArchiveTest, ExtractingOverAFileTheUserMayNotWriteIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file that has a write bit";
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    // Others may write it; its owner may not.
    const std::string target = dir.Write("others.txt", "keep me");
    // In 0466 the owner has the read bit alone, while group and others may write. The owner's bits
    // are the ones that count for this user, so a look for any write bit at all would wrongly let
    // the extraction go on.
    ASSERT_EQ(0, ::chmod(target.c_str(), 0466));
    EXPECT_EQ(-1, archive.ExtractFileReplacing("README", target));
    EXPECT_EQ(ReadFileBytes(target), "keep me");
}

TEST(ArchiveBadInput, NonArchivesAndTruncatedArchivesDoNotOpen)
{
    CTempDir dir;
    CMpqBuilder builder;
    builder.Add("a.txt", std::string(5000, 'a'));
    const std::string good = dir / "good.MPQ";
    ASSERT_TRUE(builder.Write(good));
    // The bytes of a good archive, from which the cut-short case below is made.
    const std::string bytes = ReadFileBytes(good);

    // Each with the reason the window shows under "Open archive failed.".
    // A folder opens as a data folder, which needs archives.
    const std::string folder = dir / "Interface";
    std::filesystem::create_directory(folder);
    // header.MPQ keeps the first 32 bytes, a whole header that points to tables no longer there.
    // The 2186 in its message depends on how CMpqBuilder lays out the archive with a.txt, so a
    // change to the builder or to that entry can move it.
    const std::pair<std::string, std::string> cases[] = {
        {dir.Write("empty.MPQ", ""), "not an MPQ archive"},
        {dir.Write("text.MPQ", "this is not an archive at all, just some text"), "not an MPQ archive"},
        {dir.Write("header.MPQ", bytes.substr(0, 32)), "the archive is cut short: its tables end at byte 2186, the file holds 32"},
        {folder, "no archive (*.mpq) in " + folder},
        {dir / "missing.MPQ", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        CVellumObject archive;
        EXPECT_EQ(-1, archive.Open(path)) << path;
        // No archive was open before, so the name stays empty instead of keeping an earlier one.
        EXPECT_EQ(archive.ArchiveName(), "");
        EXPECT_EQ(archive.OpenError(), reason) << path;
    }
    // One object for both calls, to show that a successful Open clears the reason left by the
    // failed one.
    CVellumObject archive;
    ASSERT_EQ(-1, archive.Open(dir / "missing.MPQ"));
    ASSERT_EQ(0, archive.Open(good));
    EXPECT_EQ(archive.OpenError(), "");
}

TEST(ArchiveBadInput, ArchiveWithoutListFileScansAsEmpty)
{
    CTempDir dir;
    CMpqBuilder builder;
    // Without the list of names inside the archive, the scan has no name to report for the entry.
    builder.SetListFile(false);
    builder.Add("hidden.txt", "nobody names me");
    const std::string path = dir / "unlisted.MPQ";
    ASSERT_TRUE(builder.Write(path));

    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder recorder;
    CArchScanAdapter adapter(&recorder);
    // The archive itself opens, but a scan that can name nothing fails in the same way as a mask
    // without a match.
    EXPECT_EQ(-1, archive.ScanFiles(&adapter, "*"));
    EXPECT_TRUE(recorder.records.empty());
}

TEST(ArchiveRealData, ListsTheWavEntryOfARealMapArchiveAndReadsItIdentically)
{
    // VELLUM_REALDATA_DIR is a macro that must be defined when this is compiled, even where the
    // data is absent; the test is then skipped at run time.
    const std::string real = std::string(VELLUM_REALDATA_DIR) + "/mpq/jmpq_wavTest.w3x";
    const std::string wav = std::string(VELLUM_REALDATA_DIR) + "/sound/wc3map_ReviveNightElf.wav";
    if (!std::filesystem::exists(real))
        GTEST_SKIP() << "real data not present";
    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(real));
    CRecorder scan;
    CArchScanAdapter scanAdapter(&scan);
    ASSERT_EQ(0, archive.ScanFiles(&scanAdapter, "*.wav"));
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_EQ(scan.records[0].name, "Abilities\\Spells\\NightElf\\ReviveNightElf\\ReviveNightElf.wav");

    CRecorder read;
    CFileReadAdapter readAdapter(&read);
    // The name goes back into the read exactly as the scan reported it, which shows that scanned
    // names can be used for reading.
    ASSERT_EQ(0, archive.ReadFile(&readAdapter, scan.records[0].name));
    // The sound lies beside the archive as a file of its own, so the read bytes are compared with
    // a copy that did not pass through this reader.
    EXPECT_EQ(read.bytes, ReadFileBytes(wav));
}

} // namespace
