#include <gtest/gtest.h>

#include <filesystem>

#include "DbdParser.h"
#include "RealData.h"

namespace {

using namespace DBD;

const char* const Sample =
    "COLUMNS\n"
    "int ID\n"
    "string Directory\n"
    "int<Map::ID> CorpseMapID? // the map of the corpse\n"
    "float Corpse\n"
    "locstring MapName_lang\n"
    "uint Flags\n"
    "\n"
    "BUILD 3.3.0.10958-3.3.5.12340\n"
    "COMMENT from the client's own table\n"
    "$id$ID<32>\n"
    "Directory\n"
    "CorpseMapID<u16> // stored as 16 bits\n"
    "Corpse[2]\n"
    "MapName_lang\n"
    "\n"
    "\n"
    "LAYOUT 503A3E58, 1234ABCD\n"
    "BUILD 8.0.1.26788, 8.1.0.27826\r\n"
    "$noninline,id$ID<32>\n"
    "$relation$Flags<64>[3]\n";

TEST(DbdParser, ReadsColumnsWithTypesForeignKeysAndComments)
{
    Definition_t definition;
    std::string error;
    ASSERT_EQ(CDbdParser::Parse(Sample, definition, error), 0) << error;
    ASSERT_EQ(definition.columns.size(), 6u);
    const Column_t* corpseMap = definition.FindColumn("CorpseMapID");
    ASSERT_NE(corpseMap, nullptr);
    EXPECT_EQ(corpseMap->type, CT_INT);
    EXPECT_EQ(corpseMap->foreignTable, "Map");
    EXPECT_EQ(corpseMap->foreignColumn, "ID");
    EXPECT_FALSE(corpseMap->verified);
    EXPECT_EQ(corpseMap->comment, "the map of the corpse");
    EXPECT_EQ(definition.FindColumn("MapName_lang")->type, CT_LOCSTRING);
    EXPECT_EQ(definition.FindColumn("Flags")->type, CT_UINT);
    EXPECT_EQ(definition.FindColumn("Corpse")->type, CT_FLOAT);
    EXPECT_EQ(definition.FindColumn("CorpseMapID?"), nullptr);
}

TEST(DbdParser, ReadsVersionsWithBuildsLayoutsAnnotationsSizesAndArrays)
{
    Definition_t definition;
    std::string error;
    ASSERT_EQ(CDbdParser::Parse(Sample, definition, error), 0) << error;
    ASSERT_EQ(definition.layouts.size(), 2u);

    const Layout_t& wrath = definition.layouts[0];
    ASSERT_EQ(wrath.builds.size(), 1u);
    EXPECT_EQ(wrath.builds[0].Text(), "3.3.0.10958-3.3.5.12340");
    EXPECT_EQ(wrath.comment, "from the client's own table");
    ASSERT_EQ(wrath.entries.size(), 5u);
    EXPECT_TRUE(wrath.entries[0].id);
    EXPECT_EQ(wrath.entries[0].bits, 32);
    EXPECT_EQ(wrath.entries[2].bits, 16);
    EXPECT_TRUE(wrath.entries[2].isUnsigned);
    EXPECT_EQ(wrath.entries[2].comment, "stored as 16 bits");
    EXPECT_EQ(wrath.entries[3].arrayLength, 2);
    EXPECT_EQ(wrath.entries[3].bits, 0);

    const Layout_t& later = definition.layouts[1];
    EXPECT_EQ(later.layoutHashes, (std::vector<std::string>{"503A3E58", "1234ABCD"}));
    ASSERT_EQ(later.builds.size(), 2u);
    EXPECT_EQ(later.builds[1].Text(), "8.1.0.27826");
    EXPECT_TRUE(later.entries[0].nonInline && later.entries[0].id);
    EXPECT_TRUE(later.entries[1].relation);
    EXPECT_EQ(later.entries[1].bits, 64);
    EXPECT_EQ(later.entries[1].arrayLength, 3);
    EXPECT_EQ(later.Newest().Text(), "8.1.0.27826");
}

TEST(DbdParser, BuildsCompareNumberByNumberAndRangesContainTheirEnds)
{
    Build_t a, b;
    ASSERT_TRUE(a.Parse("3.3.5.12340"));
    ASSERT_TRUE(b.Parse("3.10.0.1"));
    EXPECT_TRUE(a < b);
    BuildRange_t range;
    ASSERT_TRUE(range.first.Parse("3.0.1.8303"));
    ASSERT_TRUE(range.last.Parse("3.3.5.12340"));
    EXPECT_TRUE(range.Contains(a));
    EXPECT_FALSE(range.Contains(b));
    for (const char* bad : {"", "3.3.5", "3.3.5.12340.1", "3..5.1", "3.3.5.x", "3.3.5.99999999999", " 3.3.5.1"})
        EXPECT_FALSE(Build_t().Parse(bad)) << bad;
}

struct LocCase {
    const char* build;
    int columns;
};

class LocStringWidth : public ::testing::TestWithParam<LocCase> {};

TEST_P(LocStringWidth, DependsOnTheClient)
{
    Build_t build;
    ASSERT_TRUE(build.Parse(GetParam().build));
    EXPECT_EQ(LocStringColumns(build), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Builds, LocStringWidth,
                         ::testing::Values(LocCase{"1.12.1.5875", 9}, LocCase{"2.0.0.6080", 9},
                                           LocCase{"2.1.0.6692", 17}, LocCase{"3.3.5.12340", 17},
                                           LocCase{"4.0.0.11792", 1}, LocCase{"9.1.0.40725", 1}));

struct BadCase {
    const char* label;
    const char* text;
    const char* error;   // the start of the expected message
};

class DbdParserRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(DbdParserRefuses, WithTheLineAndWhatIsWrong)
{
    Definition_t definition;
    std::string error;
    EXPECT_EQ(CDbdParser::Parse(GetParam().text, definition, error), -1);
    EXPECT_EQ(error.substr(0, std::string(GetParam().error).size()), GetParam().error) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DbdParserRefuses,
    ::testing::Values(
        BadCase{"no_columns", "BUILD 1.0.0.1\nID\n", "line 1: the file must begin with COLUMNS"},
        BadCase{"empty", "", "line 1: the file must begin with COLUMNS"},
        BadCase{"unknown_type", "COLUMNS\nint ID\ndouble X\n", "line 3: unknown column type double"},
        BadCase{"no_name", "COLUMNS\nint\n", "line 2: a column needs a type and a name"},
        BadCase{"bad_foreign_key", "COLUMNS\nint<Map> X\n", "line 2: a foreign key reads <Table::Column>"},
        BadCase{"twice", "COLUMNS\nint X\nfloat X\n", "line 3: column X is listed twice"},
        BadCase{"unknown_column", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<32>\nName\n",
                "line 6: column Name is not among the COLUMNS"},
        BadCase{"bad_size", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<24>\n", "line 5: a size is 8, 16, 32 or 64"},
        BadCase{"sized_string", "COLUMNS\nstring S\n\nBUILD 1.0.0.1\nS<16>\n",
                "line 5: only integer columns take a size"},
        BadCase{"zero_array", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID[0]\n", "line 5: an array length from 1 to"},
        BadCase{"huge_array", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID[9999999]\n", "line 5: an array length"},
        BadCase{"trailing_text", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<32> x\n", "line 5: unexpected text"},
        BadCase{"bad_build", "COLUMNS\nint ID\n\nBUILD 3.3.5\nID\n", "line 4: not a build or build range: 3.3.5"},
        BadCase{"reversed_range", "COLUMNS\nint ID\n\nBUILD 3.3.5.2-3.3.5.1\nID\n", "line 4: a build range that ends"},
        BadCase{"build_after_columns", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID\nBUILD 1.0.0.2\n",
                "line 6: a BUILD line after the columns"},
        BadCase{"no_build", "COLUMNS\nint ID\n\nID<32>\n", "line 4: columns without a BUILD or LAYOUT line"},
        BadCase{"unknown_annotation", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\n$key$ID\n", "line 5: unknown annotation"},
        BadCase{"unclosed_annotation", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\n$id ID\n", "line 5: unclosed annotation"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DbdParser, RefusesTextWithNulBytes)
{
    Definition_t definition;
    std::string error;
    EXPECT_EQ(CDbdParser::Parse(std::string("COLUMNS\nint ID\0\n", 16), definition, error), -1);
    EXPECT_EQ(error, "the file holds NUL bytes: not a definition file");
}

TEST(DbdParser, ReadsEveryRealDefinitionFile)
{
    VELLUM_REQUIRE_REALDATA();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELLUM_REALDATA_DIR "/dbc/defs")) {
        if (entry.path().extension() != ".dbd")
            continue;
        Definition_t definition;
        std::string error;
        EXPECT_EQ(CDbdParser::ParseFile(entry.path().string(), definition, error), 0)
            << entry.path() << ": " << error;
        EXPECT_FALSE(definition.layouts.empty()) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 11);
}

} // namespace
