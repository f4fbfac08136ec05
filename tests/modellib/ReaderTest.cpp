// The typed reads, strings and positioning, over memory and over a file
// inside an archive: both readers must behave alike for the parsers.
#include "MPQFileWrapper.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

enum class Source { Memory, Archive };

class ReaderTest : public ::testing::TestWithParam<Source> {
protected:
    // A reader over exactly these bytes.
    CModelReader& Over(const std::vector<unsigned char>& bytes)
    {
        // A second call in one test replaces the reader made by the first, so a reference from an
        // earlier call must not be used again.
        if (GetParam() == Source::Memory) {
            memory = std::make_unique<CMemoryReader>(bytes);
            return *memory;
        }
        const std::string archive = WriteArchive(dir / "r.MPQ", {{"Data\\file.bin", bytes}});
        wrapper = std::make_unique<CMPQFileWrapper>();
        // A fatal assertion returns without a value, which a function returning a reference cannot
        // do, hence EXPECT.
        EXPECT_EQ(0, wrapper->Open(archive, "Data\\file.bin"));
        return *wrapper;
    }

    // Declared before the readers so that it is destroyed after them: the wrapper may still hold
    // an archive in this directory open.
    CTempDir dir;
    std::unique_ptr<CMemoryReader> memory;
    std::unique_ptr<CMPQFileWrapper> wrapper;
};

std::vector<unsigned char> TypedBytes()
{
    // The layout has no padding: 4 + 4 + 4 + 2 + 2 + 1 + 1 bytes of single numbers, 12 for three
    // floats and 8 for two make 38.
    std::vector<unsigned char> b(38, 0);
    M2Fixtures::PutFloat(b, 0, 1.5f);
    M2Fixtures::PutU32(b, 4, static_cast<uint32_t>(-2));
    M2Fixtures::PutU32(b, 8, 0xDEADBEEF);
    M2Fixtures::PutU16(b, 12, static_cast<uint16_t>(-3));
    M2Fixtures::PutU16(b, 14, 0xBEEF);
    b[16] = static_cast<unsigned char>(-4);
    b[17] = 200;
    M2Fixtures::PutFloat(b, 18, 1.0f);
    M2Fixtures::PutFloat(b, 22, 2.0f);
    M2Fixtures::PutFloat(b, 26, 3.0f);
    M2Fixtures::PutFloat(b, 30, 0.25f);
    M2Fixtures::PutFloat(b, 34, -0.5f);
    return b;
}

TEST_P(ReaderTest, TypedReadsTakeTheirSizeInFileOrder)
{
    CModelReader& in = Over(TypedBytes());
    float f = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    vec3d v3;
    vec2d v2;
    // No seek comes between these reads, so one that consumed the wrong number of bytes would
    // shift the values after it.
    EXPECT_EQ(0, in.Read(f));
    EXPECT_EQ(0, in.Read(i32));
    EXPECT_EQ(0, in.Read(u32));
    EXPECT_EQ(0, in.Read(i16));
    EXPECT_EQ(0, in.Read(u16));
    EXPECT_EQ(0, in.Read(i8));
    EXPECT_EQ(0, in.Read(u8));
    EXPECT_EQ(0, in.Read(v3));
    EXPECT_EQ(0, in.Read(v2));
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(-2, i32);
    EXPECT_EQ(0xDEADBEEFu, u32);
    EXPECT_EQ(-3, i16);
    EXPECT_EQ(0xBEEF, u16);
    EXPECT_EQ(-4, i8);
    EXPECT_EQ(200, u8);
    EXPECT_EQ(1.0f, v3.x);
    EXPECT_EQ(2.0f, v3.y);
    EXPECT_EQ(3.0f, v3.z);
    EXPECT_EQ(0.25f, v2.x);
    EXPECT_EQ(-0.5f, v2.y);
    // Nothing is left.
    EXPECT_EQ(-13, in.Read(u8));
}

// Three bytes cannot fill a four-byte value. The read must not store a partial result, so 77
// survives.
TEST_P(ReaderTest, ShortReadFailsAndLeavesTheValueAlone)
{
    CModelReader& in = Over({1, 2, 3});
    uint32_t value = 77;
    EXPECT_EQ(-13, in.Read(value));
    EXPECT_EQ(77u, value);
}

// Unlike a single number, a vector can be left half read: eight bytes fill x and y, then z fails
// and keeps its 9.
TEST_P(ReaderTest, VectorComponentsStopAtTheFirstFailure)
{
    std::vector<unsigned char> bytes(8);
    M2Fixtures::PutFloat(bytes, 0, 4.0f);
    M2Fixtures::PutFloat(bytes, 4, 5.0f);
    CModelReader& in = Over(bytes);
    vec3d v;
    v.z = 9.0f;
    EXPECT_EQ(-13, in.Read(v));
    EXPECT_EQ(4.0f, v.x);
    EXPECT_EQ(5.0f, v.y);
    EXPECT_EQ(9.0f, v.z);
}

TEST_P(ReaderTest, SeekIsAbsoluteAndSizeIsTheWholeFile)
{
    CModelReader& in = Over(TypedBytes());
    uint32_t size = 0;
    EXPECT_EQ(0, in.GetSize(size));
    EXPECT_EQ(38u, size);
    uint16_t u16 = 0;
    EXPECT_EQ(0, in.Seek(14));
    EXPECT_EQ(0, in.Read(u16));
    EXPECT_EQ(0xBEEF, u16);
    // The position is 16 after the read above, so a relative seek by 0 would stay there and miss
    // the 1.5 at the start.
    EXPECT_EQ(0, in.Seek(0));
    float f = 0;
    EXPECT_EQ(0, in.Read(f));
    EXPECT_EQ(1.5f, f);
}

TEST_P(ReaderTest, SeekPastTheEndLeavesNothingToRead)
{
    CModelReader& in = Over(TypedBytes());
    // The seek itself succeeds although the file has 38 bytes; the failure appears at the next
    // read.
    EXPECT_EQ(0, in.Seek(1000));
    uint8_t byte = 0;
    EXPECT_EQ(-13, in.Read(byte));
}

struct StringCase_t {
    const char* name;
    std::string bytes;
    int result;
    std::string text;
};

TEST_P(ReaderTest, StringsEndAtTheirZeroByte)
{
    // Lengths are given where the data holds zero bytes, because building a string from a bare
    // literal stops at the first one.
    const StringCase_t cases[] = {
        {"zero byte at once", std::string("\0abc", 4), 0, ""},
        {"name then zero", std::string("Bear\0Skin\0", 10), 0, "Bear"},
        {"no zero before the end", "Bear", -13, "Bear"},
        {"empty file", "", -13, ""},
    };
    for (const StringCase_t& c : cases) {
        SCOPED_TRACE(c.name);
        CModelReader& in = Over(Bytes(c.bytes));
        // The old content must be gone even when the read fails: an unterminated string returns
        // -13 yet hands over what was there.
        std::string text = "old";
        EXPECT_EQ(c.result, in.ReadString(text));
        EXPECT_EQ(c.text, text);
    }
}

TEST_P(ReaderTest, ByteBlocksAndBuffersReadWhole)
{
    CModelReader& in = Over(Bytes("ABCDEFGH"));
    std::array<uint8_t, 4> block{};
    EXPECT_EQ(0, in.Read(block));
    EXPECT_EQ('D', block[3]);
    char rest[5] = {};
    // Four bytes remain and five are asked for: the call fails, but the four are still delivered.
    EXPECT_EQ(-13, in.Read(rest, 5));
    EXPECT_EQ(std::string("EFGH"), std::string(rest, 4));
}

// Reads that cross the wrapper's read-ahead window and reads larger than it
// deliver the file's bytes unchanged.
TEST_P(ReaderTest, LongFilesReadTheSameInPiecesAndWhole)
{
    std::vector<unsigned char> bytes(200000);
    // The product alone repeats every 256 bytes; the shifted term changes every 512, so data taken
    // from 65536 bytes too early or too late differs.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i * 131) ^ (i >> 9));
    CModelReader& in = Over(bytes);
    // The first three reads straddle a multiple of 65536, such as bytes 65534 to 65537; the last
    // takes the final four bytes of the file.
    for (uint32_t offset : {65534u, 65535u, 131070u, 199996u}) {
        uint32_t value = 0;
        ASSERT_EQ(0, in.Seek(offset));
        ASSERT_EQ(0, in.Read(value));
        uint32_t expected = 0;
        std::memcpy(&expected, bytes.data() + offset, 4);
        EXPECT_EQ(expected, value) << offset;
    }
    std::vector<unsigned char> whole(bytes.size());
    ASSERT_EQ(0, in.Seek(0));
    uint16_t first = 0;
    // The small read moves the position to 2, so the large one has to start in the middle of
    // whatever is already buffered.
    ASSERT_EQ(0, in.Read(first));
    ASSERT_EQ(0, in.Read(whole.data() + 2, static_cast<uint32_t>(whole.size() - 2)));
    std::memcpy(whole.data(), &first, 2);
    EXPECT_EQ(bytes, whole);
}

INSTANTIATE_TEST_SUITE_P(BothReaders, ReaderTest, ::testing::Values(Source::Memory, Source::Archive),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return info.param == Source::Memory ? "Memory" : "Archive";
                         });

class MPQFileWrapperTest : public ::testing::Test {
protected:
    CTempDir dir;
};

TEST_F(MPQFileWrapperTest, OpenTellsAMissingArchiveFromAMissingFile)
{
    const std::string archive = WriteArchive(dir / "a.MPQ", {{"present.bin", Bytes("x")}});
    CMPQFileWrapper file;
    // One wrapper serves these calls without a Close between them, so Open must work after a
    // failed Open and over a file still open.
    EXPECT_EQ(-1, file.Open(dir / "none.MPQ", "present.bin"));
    EXPECT_EQ(-11, file.Open(archive, "absent.bin"));
    EXPECT_EQ(0, file.Open(archive, "present.bin"));
    // Names match as the archive library matches them: without regard to case.
    EXPECT_EQ(0, file.Open(archive, "PRESENT.BIN"));
}

TEST_F(MPQFileWrapperTest, ClosedWrapperRefusesEverything)
{
    CMPQFileWrapper file;
    uint32_t size = 0;
    uint8_t byte = 0;
    EXPECT_EQ(-12, file.Seek(0));
    EXPECT_EQ(-12, file.GetSize(size));
    // Read gives the same code for a closed wrapper as for the end of the data, while Seek and
    // GetSize answer -12.
    EXPECT_EQ(-13, file.Read(byte));
    const std::string archive = WriteArchive(dir / "a.MPQ", {{"f", Bytes("abc")}});
    ASSERT_EQ(0, file.Open(archive, "f"));
    file.Close();
    EXPECT_EQ(-13, file.Read(byte));
}

TEST_F(MPQFileWrapperTest, ReadRawGivesAPositiveErrorCode)
{
    const std::string archive = WriteArchive(dir / "a.MPQ", {{"f", Bytes("abc")}});
    CMPQFileWrapper file;
    ASSERT_EQ(0, file.Open(archive, "f"));
    char buffer[8];
    EXPECT_EQ(0, file.ReadRaw(buffer, 2));
    // One byte of three is left. The sign matters: the typed reads fail with negative codes, this
    // call with a positive one.
    EXPECT_GT(file.ReadRaw(buffer, 2), 0);
}

TEST_F(MPQFileWrapperTest, EmptyFileHasSizeZero)
{
    const std::string archive = WriteArchive(dir / "a.MPQ", {{"empty", {}}});
    CMPQFileWrapper file;
    ASSERT_EQ(0, file.Open(archive, "empty"));
    uint32_t size = 99;
    EXPECT_EQ(0, file.GetSize(size));
    EXPECT_EQ(0u, size);
}

} // namespace
