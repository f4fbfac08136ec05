#include "FileBuffer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FileBuffer, ReadsLittleEndianValuesOfEveryWidth)
{
    CTempDir dir;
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
    EXPECT_EQ(0, reader.SeekBeg(7));
    EXPECT_EQ(0, reader.Read(f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(0, reader.Read(i8));
    EXPECT_EQ(i8, 0x7F);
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

} // namespace
