/*
 * Exercises CFileBuffer, a reader with a position and a failure state, over files on disk and over
 * bytes in memory. The plain tests use small hand-made contents to pin down exact values, seeks,
 * strings, failures and reopening. The parameterised test opens the same 16 bytes both ways, has
 * Perform run one script of steps on each reader, and compares the two transcripts. It checks only
 * that the readers agree, so the exact results rest on the plain tests.
 */
#include "FileBuffer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileBuffer, ReadsLittleEndianValuesOfEveryWidth)
{
    CTempDir dir;
    // The length is given because the content holds zero bytes: without it the string would end
    // after the 0x80 at offset 6.
    const std::string path = dir.Write("values.bin", std::string("\x01\x02\x03\x04\xFF\xFF\x80\x00\x00\x80\x3F\x7F", 12));
    CFileBuffer reader;
    ASSERT_EQ(0, reader.Open(path));
    EXPECT_EQ(reader.Size(), 12u);
    uint32_t u32 = 0;
    int16_t i16 = 0;
    uint8_t u8 = 0;
    float f = 0;
    int8_t i8 = 0;
    EXPECT_EQ(0, reader.Read(u32));
    EXPECT_EQ(u32, 0x04030201u);
    EXPECT_EQ(0, reader.Read(i16));
    EXPECT_EQ(i16, -1);
    EXPECT_EQ(0, reader.Read(u8));
    EXPECT_EQ(u8, 0x80);
    // The reads so far took 4 + 2 + 1 bytes, so the position is 7 already. The float there (00 00
    // 80 3F, 1.0f) starts at an odd offset, so reading must not depend on alignment.
    EXPECT_EQ(0, reader.SeekBeg(7));
    EXPECT_EQ(0, reader.Read(f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(0, reader.Read(i8));
    EXPECT_EQ(i8, 0x7F);
    // The last read ended exactly at byte 12. Reaching the end is no failure; only asking for more
    // is.
    EXPECT_TRUE(reader.IsGood());
}

TEST(FileBuffer, AFailedReadStaysFailedForEveryLaterReadAndSeek)
{
    CTempDir dir;
    CFileBuffer reader;
    ASSERT_EQ(0, reader.Open(dir.Write("short.bin", "abc")));
    int32_t value = 0;
    EXPECT_EQ(-1, reader.Read(value));
    EXPECT_FALSE(reader.IsGood());
    // Offset 0 is valid, yet the seek fails too: seeking does not clear an earlier failure.
    EXPECT_EQ(-1, reader.SeekBeg(0));
    uint8_t byte = 0;
    EXPECT_EQ(-1, reader.Read(byte));
    // Opening again starts afresh.
    ASSERT_EQ(0, reader.Open(dir / "short.bin"));
    EXPECT_EQ(0, reader.Read(byte));
    EXPECT_EQ(byte, 'a');
}

TEST(FileBuffer, SeekCurMovesBothWaysButNotBeforeTheStart)
{
    CTempDir dir;
    CFileBuffer reader;
    ASSERT_EQ(0, reader.Open(dir.Write("abc.bin", "abcdef")));
    char c = 0;
    EXPECT_EQ(0, reader.SeekCur(3));
    EXPECT_EQ(0, reader.Read(c));
    EXPECT_EQ(c, 'd');
    EXPECT_EQ(0, reader.SeekCur(-4));
    EXPECT_EQ(0, reader.Read(c));
    EXPECT_EQ(c, 'a');
    // Reading 'a' left the position at 1, so moving by -2 would land at -1.
    EXPECT_EQ(-1, reader.SeekCur(-2));
    EXPECT_FALSE(reader.IsGood());
}

TEST(FileBuffer, ReadCStringStopsAtZeroAndFailsAtTheEndWithWhatItRead)
{
    CTempDir dir;
    CFileBuffer reader;
    ASSERT_EQ(0, reader.Open(dir.Write("strings.bin", std::string("one\0two", 7))));
    std::string text;
    EXPECT_EQ(0, reader.ReadCString(text));
    EXPECT_EQ(text, "one");
    // No zero follows "two", so the call fails, but the text still holds the tail, in place of the
    // earlier "one" and not appended to it.
    EXPECT_EQ(-1, reader.ReadCString(text));
    EXPECT_EQ(text, "two");
    EXPECT_FALSE(reader.IsGood());
}

TEST(FileBuffer, OpenRefusesDirectoriesAndMissingFiles)
{
    CTempDir dir;
    CFileBuffer reader;
    EXPECT_EQ(-1, reader.Open(dir.Path()));
    EXPECT_EQ(-1, reader.Open(dir / "missing"));
    EXPECT_FALSE(reader.IsGood());
    EXPECT_EQ(reader.Name(), "");
}

// The same steps on a file and on its bytes in memory give the same results
// step by step, failures included: the table walks read either.
struct Step_t {
    char op;    // 'b' SeekBeg, 'c' SeekCur, 'u' Read uint32, 's' ReadCString, 't' Tell, 'a' ReadAt 4 bytes
    int argument;
};

struct Script_t {
    const char* name;
    std::vector<Step_t> steps;
};

class FileBufferBytes : public ::testing::TestWithParam<Script_t> {};

// Runs the steps in order and returns one line for each: operation, result, what was read, and the
// reader's state. On the test's content a first 'u' gives "u 0 1 good". It goes on after a
// failure, so the transcripts also show how later steps behave on a failed reader.
std::vector<std::string> Perform(CFileBuffer& reader, const std::vector<Step_t>& steps)
{
    std::vector<std::string> seen;
    for (const Step_t& step : steps) {
        std::string text;
        int result = 0;
        switch (step.op) {
        case 'b': result = reader.SeekBeg(step.argument); break;
        case 'c': result = reader.SeekCur(step.argument); break;
        case 'u': {
            uint32_t value = 0;
            result = reader.Read(value);
            text = std::to_string(value);
            break;
        }
        case 's': result = reader.ReadCString(text); break;
        case 't': result = static_cast<int>(reader.Tell()); break;
        case 'a': {
            char bytes[4] = {};
            result = static_cast<int>(reader.ReadAt(step.argument, bytes, sizeof bytes));
            // Assigned by count, so zero bytes are kept and a short read near the end yields a
            // shorter text.
            text.assign(bytes, static_cast<size_t>(result));
            break;
        }
        }
        seen.push_back(std::string(1, step.op) + " " + std::to_string(result) + " " + text + " " +
                       (reader.IsGood() ? "good" : "failed"));
    }
    return seen;
}

TEST_P(FileBufferBytes, ReadsAsTheFileReads)
{
    const std::string content("\x01\x00\x00\x00one\0two\0\xFF\xFF\xFF\xFF", 16);
    CTempDir dir;
    CFileBuffer file;
    ASSERT_EQ(0, file.Open(dir.Write("table.bin", content)));
    CFileBuffer bytes;
    ASSERT_EQ(0, bytes.OpenBytes(std::vector<unsigned char>(content.begin(), content.end()), "Dir\\table.bin"));
    EXPECT_EQ(bytes.Size(), file.Size());
    EXPECT_EQ(bytes.Name(), "Dir\\table.bin");
    EXPECT_EQ(Perform(bytes, GetParam().steps), Perform(file, GetParam().steps));
}

// Each script starts at offset 0 of 01 00 00 00, "one", 0, "two", 0, FF FF FF FF. In BackAndForth
// the number at 12 ends at 16, -12 leads back to 4, "one" ends at 8, and +2 leaves "o" to read.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FileBufferBytes,
    ::testing::Values(
        Script_t{"Walk", {{'u', 0}, {'s', 0}, {'t', 0}, {'s', 0}, {'u', 0}, {'t', 0}, {'u', 0}, {'u', 0}}},
        Script_t{"SeekPastTheEndThenRead", {{'b', 40}, {'t', 0}, {'u', 0}, {'b', 0}, {'u', 0}}},
        Script_t{"SeekBeforeTheStart", {{'c', 4}, {'c', -8}, {'u', 0}}},
        Script_t{"BackAndForth", {{'b', 12}, {'u', 0}, {'c', -12}, {'s', 0}, {'c', 2}, {'s', 0}}},
        Script_t{"CStringToTheEnd", {{'b', 13}, {'s', 0}, {'t', 0}}},
        Script_t{"ReadAtLeavesThePositionAlone", {{'b', 4}, {'a', 8}, {'a', 14}, {'a', 20}, {'s', 0}, {'t', 0}}}),
    [](const ::testing::TestParamInfo<Script_t>& info) { return std::string(info.param.name); });

TEST(FileBuffer, ClosedBytesFailAndOpeningAFileAfterBytesReadsTheFile)
{
    CTempDir dir;
    CFileBuffer reader;
    ASSERT_EQ(0, reader.OpenBytes({'a', 'b'}, "entry"));
    reader.Close();
    char c = 0;
    EXPECT_EQ(-1, reader.Read(c));
    EXPECT_FALSE(reader.IsGood());
    // Opened after Close: 'x' shows that nothing of the earlier bytes is left over. Further down,
    // bytes are opened over the still open file, without a Close, and replace it as well.
    ASSERT_EQ(0, reader.Open(dir.Write("file.bin", "xy")));
    EXPECT_EQ(0, reader.Read(c));
    EXPECT_EQ(c, 'x');
    ASSERT_EQ(0, reader.OpenBytes({'a'}, "entry"));
    EXPECT_EQ(0, reader.Read(c));
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(-1, reader.Read(c));
}

} // namespace
