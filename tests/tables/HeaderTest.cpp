#include <gtest/gtest.h>

#include "DBCHeader.h"
#include "DbcFixtures.h"
#include "FileBuffer.h"
#include "GridText.h"
#include "TempDir.h"
#include "WDBHeader.h"
#include "RealData.h"

namespace {

struct HeaderCase {
    const char* name;
    size_t size;
    int result;
};

class HeaderSizes : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderSizes, OnlyFilesOfAtLeastTwentyBytesRead)
{
    CTempDir dir;
    std::string bytes = DbcFixtures::CDbcBuilder(1, 4).Bytes();   // exactly 20 bytes, no record
    bytes.resize(GetParam().size, '\0');
    const std::string path = dir.Write("t.dbc", bytes);

    CFileBuffer dbcReader;
    ASSERT_EQ(dbcReader.Open(path), 0);
    MPQData::CDBCHeader dbc;
    EXPECT_EQ(dbc.Read(dbcReader), GetParam().result);

    CFileBuffer wdbReader;
    ASSERT_EQ(wdbReader.Open(path), 0);
    MPQData::CWDBHeader wdb;
    EXPECT_EQ(wdb.Read(wdbReader), GetParam().result);
    if (GetParam().result == 0) {
        EXPECT_EQ(dbcReader.Tell(), 20);
        EXPECT_EQ(wdbReader.Tell(), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeaderSizes,
                         ::testing::Values(HeaderCase{"empty", 0, -1}, HeaderCase{"nineteen", 19, -1},
                                           HeaderCase{"twenty", 20, 0}, HeaderCase{"more", 24, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cache files of later clients carry a cache version after the record
// version: the file's own entries decide where they begin, and where they
// do not tell, the build does.
struct CacheHeaderCase {
    const char* label;
    int32_t build;
    bool cacheVersionWritten;   // the file's header is 24 bytes
    std::string entries;        // what follows the header
    int32_t expectedSize;
};

std::string Entry(uint32_t id, const std::string& data)
{
    std::string bytes;
    for (uint32_t value : {id, static_cast<uint32_t>(data.size())})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes + data;
}

class CacheHeaders : public ::testing::TestWithParam<CacheHeaderCase> {};

TEST_P(CacheHeaders, BeginWhereTheEntriesDo)
{
    const CacheHeaderCase& c = GetParam();
    std::string bytes = DbcFixtures::CWdbBuilder("WNDB", c.build, "enUS", 8, 1).Bytes().substr(0, 20);
    if (c.cacheVersionWritten)
        bytes += std::string("\x01\x01\0\0", 4);
    bytes += c.entries;
    CTempDir dir;
    const std::string path = dir.Write("t.wdb", bytes);
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    MPQData::CWDBHeader header;
    ASSERT_EQ(header.Read(reader), 0);
    EXPECT_EQ(header.GetSize(), c.expectedSize);
    EXPECT_EQ(reader.Tell(), c.expectedSize);
    EXPECT_EQ(header.cacheVersion, c.expectedSize == 24 ? 0x101 : 0);
    EXPECT_EQ(GridText::WdbCacheVersion(header), c.expectedSize == 24 ? "257" : "");
}

const std::string Entries = Entry(16685, "Belt") + Entry(16683, "Bindings") + Entry(0, "");

INSTANTIATE_TEST_SUITE_P(
    Files, CacheHeaders,
    ::testing::Values(CacheHeaderCase{"wrath_entries", 12340, true, Entries, 24},
                      CacheHeaderCase{"old_build_whose_entries_say_24", 8606, true, Entries, 24},
                      CacheHeaderCase{"new_build_whose_entries_say_20", 12340, false, Entries, 20},
                      CacheHeaderCase{"wrath_header_only", 12340, true, Entry(0, ""), 24},
                      CacheHeaderCase{"new_build_unclear_entries", 12340, true, "\x07\x07\x07", 24},
                      CacheHeaderCase{"old_build_unclear_entries", 8606, false, "\x07\x07\x07\x07\x07", 20},
                      CacheHeaderCase{"new_build_but_only_twenty_bytes", 12340, false, "", 20}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Headers, DataTypeAndSize)
{
    MPQData::CDBCHeader dbc;
    MPQData::CWDBHeader wdb;
    EXPECT_EQ(dbc.dataType, 0);
    EXPECT_EQ(wdb.dataType, 1);
    EXPECT_EQ(dbc.GetSize(), 20);
    EXPECT_EQ(wdb.GetSize(), 20);
    EXPECT_EQ(std::string(dbc.signature, 4), std::string(4, '\0'));
}

TEST(Headers, DbcValuesAndTheirTextsAnySignature)
{
    CTempDir dir;
    const std::string path =
        dir.Write("t.dbc", DbcFixtures::CDbcBuilder(7, -3).Signature("XYZW").RecordCount(-5).StringSize(9).Bytes());
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    MPQData::CDBCHeader header;
    ASSERT_EQ(header.Read(reader), 0);
    EXPECT_EQ(header.recordCount, -5);
    EXPECT_EQ(header.fieldCount, 7);
    EXPECT_EQ(header.recordSize, -3);
    EXPECT_EQ(header.stringSize, 9);

    std::string values[5];
    GridText::DbcHeaderValues(header, values);
    EXPECT_EQ(values[0], "XYZW");
    EXPECT_EQ(values[1], "-5");
    EXPECT_EQ(values[2], "7");
    EXPECT_EQ(values[3], "-3");
    EXPECT_EQ(values[4], "9");
}

TEST(Headers, WdbSignatureAndLanguageReadLastCharacterFirst)
{
    CTempDir dir;
    // File order A, B, C, D and S, U, n, e.
    const std::string path = dir.Write("t.wdb", std::string("ABCD") + std::string("\x34\x30\0\0", 4) + "SUne" +
                                                    std::string("\x08\0\0\0\x03\0\0\0", 8));
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    MPQData::CWDBHeader header;
    ASSERT_EQ(header.Read(reader), 0);
    EXPECT_EQ(header.clientVersion, 0x3034);
    EXPECT_EQ(header.rowSize, 8);
    EXPECT_EQ(header.version, 3);

    std::string values[5] = {"x", "x", "x", "x", "stale"};
    GridText::WdbHeaderValues(header, values);
    EXPECT_EQ(values[0], "DCBA");
    EXPECT_EQ(values[1], "12340");
    EXPECT_EQ(values[2], "enUS");
    EXPECT_EQ(values[3], "8");
    EXPECT_EQ(values[4], "");   // "Version:" stays empty
}

TEST(Headers, RealCacheFileShowsItsSignature)
{
    VELLUM_REQUIRE_REALDATA();
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(VELLUM_REALDATA_DIR "/wdb/creaturecache.wdb"), 0);
    MPQData::CWDBHeader header;
    ASSERT_EQ(header.Read(reader), 0);
    std::string values[5];
    GridText::WdbHeaderValues(header, values);
    EXPECT_EQ(values[0], "WMOB");
    EXPECT_EQ(values[1], "12340");
    EXPECT_EQ(values[2], "enUS");
}

TEST(Headers, RealTableReadsItsCounts)
{
    VELLUM_REQUIRE_REALDATA();
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(VELLUM_REALDATA_DIR "/dbc/ZoneMusic.dbc"), 0);
    MPQData::CDBCHeader header;
    ASSERT_EQ(header.Read(reader), 0);
    EXPECT_EQ(std::string(header.signature, 4), "WDBC");
    EXPECT_EQ(header.recordCount, 369);
    EXPECT_EQ(header.fieldCount, 8);
    EXPECT_EQ(header.recordSize, 32);
    EXPECT_EQ(header.stringSize, 8386);
}

} // namespace
