/*
 * Checks the table of file kinds for consistency and its lookups for the expected answers. Some
 * tests walk every row of FileKinds::All(), so a newly added row is covered without a change here;
 * the parameterised test looks up chosen suffixes and follows each from row to number to category.
 */
#include "FileKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using T = CMPQTreeObject;

TEST(FileKinds, IdsAndTitlesAreUniqueAndEverySuffixIsLowerCase)
{
    std::set<std::string> ids;
    std::set<std::string> titles;
    for (const FileKinds::FileKind_t& row : FileKinds::All()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        if (row.title != nullptr) {
            // Only rows with a title must differ in it; several may have none, as those of "wdl"
            // and "lua" do.
            EXPECT_TRUE(titles.insert(row.title).second) << row.title;
        }
        for (const std::string& suffix : row.suffixes) {
            EXPECT_FALSE(suffix.empty()) << row.id;
            for (char c : suffix)
                EXPECT_FALSE(c >= 'A' && c <= 'Z') << suffix;
        }
        // Compares addresses, so the lookup must return the table's own row, not a copy. It also
        // proves that no earlier row answers to the same id.
        EXPECT_EQ(FileKinds::Find(row.id), &row);
    }
    EXPECT_EQ(FileKinds::Find("no such kind"), nullptr);
}

// Where rows share a suffix, every row but the last needs a test of the bytes,
// or the later rows could never be chosen.
TEST(FileKinds, OnlyTheLastRowOfASharedSuffixGoesWithoutABytesTest)
{
    for (const FileKinds::FileKind_t& row : FileKinds::All())
        for (const std::string& suffix : row.suffixes) {
            if (row.bytes != nullptr)
                continue;
            bool later = false;
            for (const FileKinds::FileKind_t& other : FileKinds::All()) {
                // Address order stands for table order, which holds while the rows lie in one
                // array. The row itself and those before it are skipped.
                if (&other <= &row)
                    continue;
                for (const std::string& s : other.suffixes)
                    later = later || s == suffix;
            }
            EXPECT_FALSE(later) << suffix << " of " << row.id << " hides the rows after it";
        }
}

struct SuffixCase {
    const char* suffix;
    const char* kind;   // null: no row claims it
    const char* title;  // null: no page
};

class FileKindsSuffix : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(FileKindsSuffix, PicksTheRowOfTheSuffixInAnyCase)
{
    const SuffixCase& c = GetParam();
    const FileKinds::FileKind_t* row = FileKinds::ForSuffix(c.suffix);
    // An unclaimed suffix, the empty one included, has no row but still gets a number, ST_UNKNOWN.
    // The test ends here because the checks below dereference the row.
    if (c.kind == nullptr) {
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(FileKinds::SuffixType(c.suffix), T::ST_UNKNOWN);
        return;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->id, c.kind);
    if (c.title) {
        EXPECT_STREQ(row->title, c.title);
    } else {
        EXPECT_EQ(row->title, nullptr);
    }
    EXPECT_EQ(FileKinds::Category(FileKinds::SuffixType(c.suffix)), row->category);
    EXPECT_FALSE(FileKinds::NeedsBytes(c.suffix));
}

// The table holds its suffixes in lower case, so "BLP", "Mp3" and "ADT" are found only if the
// lookup ignores case. "wav" and "Mp3" also show two suffixes leading to one row.
INSTANTIATE_TEST_SUITE_P(Table, FileKindsSuffix,
                         ::testing::Values(SuffixCase{"dbc", "table", "DBC"}, SuffixCase{"BLP", "texture", "BLP"},
                                           SuffixCase{"wav", "sound", "Wave"}, SuffixCase{"Mp3", "sound", "Wave"},
                                           SuffixCase{"m2", "model", "Model"}, SuffixCase{"wmo", "building", "WMO"},
                                           SuffixCase{"ADT", "tile", "ADT"},
                                           SuffixCase{"wdt", "map index", "WDT"}, SuffixCase{"wdl", "world", nullptr},
                                           SuffixCase{"lua", "scripting", nullptr}, SuffixCase{"", nullptr, nullptr},
                                           SuffixCase{"wdb", nullptr, nullptr}, SuffixCase{"xyz", nullptr, nullptr}));

TEST(FileKinds, NumbersOfTheSuffixesSkipTheSpareAndTheUnknownNumber)
{
    std::set<int> numbers;
    for (const FileKinds::FileKind_t& row : FileKinds::All())
        for (const std::string& suffix : row.suffixes) {
            const int number = FileKinds::SuffixType(suffix);
            EXPECT_NE(number, T::ST_DATABASE_RESERVED) << suffix;
            EXPECT_NE(number, T::ST_UNKNOWN) << suffix;
            // The number is asked for by suffix alone, so a suffix listed in two rows would bring
            // the same number twice and fail here.
            EXPECT_TRUE(numbers.insert(number).second) << suffix;
        }
    EXPECT_EQ(FileKinds::Category(T::ST_DATABASE_RESERVED), T::FT_DATABASE);
    EXPECT_EQ(FileKinds::Category(T::ST_UNKNOWN), T::FT_UNKNOWN);
    // A number outside the table must fall back to the unknown category, and a category without a
    // label must give an empty string, not null.
    EXPECT_EQ(FileKinds::Category(static_cast<T::SuffixType>(1000)), T::FT_UNKNOWN);
    EXPECT_STREQ(FileKinds::CategoryLabel(T::FT_GRAPHICS), "Graphics/Models");
    EXPECT_STREQ(FileKinds::CategoryLabel(T::FT_COUNT), "");
}

} // namespace
