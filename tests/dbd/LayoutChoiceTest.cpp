#include <gtest/gtest.h>

#include "DbdParser.h"
#include "LayoutChoice.h"

namespace {

using namespace DBD;
using LayoutChoice::Choose;
using LayoutChoice::FileShape_t;

Definition_t Parsed(const std::string& text)
{
    Definition_t definition;
    std::string error;
    EXPECT_EQ(CDbdParser::Parse(text, definition, error), 0) << error;
    return definition;
}

Build_t B(const char* text)
{
    Build_t build;
    EXPECT_TRUE(build.Parse(text));
    return build;
}

std::vector<std::string> Titles(const RecordLayout_t& layout)
{
    std::vector<std::string> titles;
    for (const Field_t& field : layout.fields)
        titles.push_back(field.title);
    return titles;
}

// Three versions of one table: an old one, the 3.x one with a localized
// name and a 16-bit array, and a later one named by layout hash.
const char* const Table =
    "COLUMNS\n"
    "int ID\n"
    "locstring Name_lang\n"
    "float Scale\n"
    "int Sounds\n"
    "int Mask\n"
    "\n"
    "BUILD 0.5.3.3368-1.12.1.5875\n"
    "$id$ID<32>\n"
    "Scale\n"
    "\n"
    "BUILD 3.0.1.8303-3.3.5.12340\n"
    "$id$ID<32>\n"
    "Name_lang\n"
    "Sounds<u16>[2]\n"
    "Mask<64>\n"
    "\n"
    "LAYOUT 0BADF00D\n"
    "BUILD 9.0.1.36000\n"
    "$noninline,id$ID<32>\n"
    "Name_lang\n"
    "Scale\n";

TEST(LayoutChoice, ExpandsLocalizedStringsArraysAndWideIntegers)
{
    const Definition_t definition = Parsed(Table);
    RecordLayout_t layout;
    std::string error;
    ASSERT_EQ(LayoutChoice::Expand(definition, definition.layouts[1], 17, layout, error), 0) << error;
    ASSERT_EQ(layout.fields.size(), 1u + 17u + 2u + 1u);
    EXPECT_EQ(layout.fields[0].title, "ID");
    EXPECT_EQ(layout.fields[1].title, "Name_lang[0]");
    EXPECT_EQ(layout.fields[1].kind, FK_STRING);
    EXPECT_EQ(layout.fields[16].title, "Name_lang[15]");
    EXPECT_EQ(layout.fields[17].title, "Name_lang_flags");
    EXPECT_EQ(layout.fields[17].kind, FK_UINT);
    EXPECT_EQ(layout.fields[18].title, "Sounds[0]");
    EXPECT_EQ(layout.fields[18].kind, FK_UINT);
    EXPECT_EQ(layout.fields[18].bytes, 2);
    EXPECT_EQ(layout.fields[19].title, "Sounds[1]");
    EXPECT_EQ(layout.fields[20].bytes, 8);
    EXPECT_EQ(layout.FieldCount(), 1 + 17 + 2 + 2);   // a 64-bit field counts twice, as DBC headers do
    EXPECT_EQ(layout.RecordSize(), 4 + 68 + 4 + 8);

    // Later clients keep one string per localized column; non-inline IDs are not stored.
    ASSERT_EQ(LayoutChoice::Expand(definition, definition.layouts[2], 1, layout, error), 0);
    EXPECT_EQ(Titles(layout), (std::vector<std::string>{"Name_lang", "Scale"}));
    EXPECT_EQ(layout.fields[1].kind, FK_FLOAT);
}

TEST(LayoutChoice, TheBuildPicksItsVersionAndAFittingFileNeedsNoNote)
{
    const LayoutChoice::Choice_t choice = Choose(Parsed(Table), "T.dbd", B("3.3.5.12340"), FileShape_t{22, 84});
    EXPECT_TRUE(choice.found);
    EXPECT_EQ(choice.note, "");
    EXPECT_EQ(choice.builds, "3.0.1.8303-3.3.5.12340");
    EXPECT_EQ(choice.layout.fields.size(), 21u);
}

TEST(LayoutChoice, AVersionThatDisagreesWithTheFileIsUsedAndTheNoteSaysWhichFit)
{
    // The file is the old two-field shape, the build says 3.3.5.
    const LayoutChoice::Choice_t choice = Choose(Parsed(Table), "T.dbd", B("3.3.5.12340"), FileShape_t{2, 8});
    EXPECT_TRUE(choice.found);
    EXPECT_TRUE(choice.byBuild);
    EXPECT_FALSE(choice.fits);
    EXPECT_EQ(choice.layout.fields.size(), 21u);
    EXPECT_EQ(choice.note, "T.dbd, build 3.3.5.12340: the layout has 22 fields in 84 bytes, the file 2 fields in 8 "
                           "bytes; the layout of builds 0.5.3.3368-1.12.1.5875 fits");

    const LayoutChoice::Choice_t none = Choose(Parsed(Table), "T.dbd", B("3.3.5.12340"), FileShape_t{3, 12});
    EXPECT_TRUE(none.found);
    EXPECT_EQ(none.note, "T.dbd, build 3.3.5.12340: the layout has 22 fields in 84 bytes, the file 3 fields in 12 "
                         "bytes; no layout fits");
}

TEST(LayoutChoice, WithoutABuildTheNewestFittingVersionWins)
{
    const std::string twoVersions = std::string(Table) +
                                    "\n"
                                    "BUILD 2.0.0.5610-2.4.3.8606\n"
                                    "ID<32>\n"
                                    "Sounds<32>\n";
    const LayoutChoice::Choice_t choice = Choose(Parsed(twoVersions), "T.dbd", Build_t(), FileShape_t{2, 8});
    ASSERT_TRUE(choice.found);
    EXPECT_EQ(choice.builds, "2.0.0.5610-2.4.3.8606");
    EXPECT_EQ(Titles(choice.layout), (std::vector<std::string>{"ID", "Sounds"}));
    EXPECT_EQ(choice.note, "");

    // The 3.x shape fits only with 16 localized strings and flags.
    const LayoutChoice::Choice_t wrath = Choose(Parsed(Table), "T.dbd", Build_t(), FileShape_t{22, 84});
    ASSERT_TRUE(wrath.found);
    EXPECT_EQ(wrath.builds, "3.0.1.8303-3.3.5.12340");
}

TEST(LayoutChoice, AnUncoveredBuildFallsBackToSizeAndSaysSo)
{
    const LayoutChoice::Choice_t choice = Choose(Parsed(Table), "T.dbd", B("3.3.5.99999"), FileShape_t{22, 84});
    ASSERT_TRUE(choice.found);
    EXPECT_EQ(choice.note, "T.dbd has no layout for build 3.3.5.99999; the layout of builds 3.0.1.8303-3.3.5.12340 "
                           "fits the file");
    EXPECT_FALSE(choice.byBuild);
    EXPECT_TRUE(choice.fits);
}

TEST(LayoutChoice, TheBuildsNamedAsFittingAreOnlyThoseWhoseStringsHaveTheFilesWidth)
{
    // One version for clients whose localized strings take 9 columns and
    // for those whose take 17: a 3.x file fits it only as a 3.x table.
    const char* const Spanning = "COLUMNS\n"
                                 "int ID\n"
                                 "locstring Name_lang\n"
                                 "\n"
                                 "BUILD 1.12.1.5875\n"
                                 "BUILD 3.3.5.12340\n"
                                 "$id$ID<32>\n"
                                 "Name_lang\n";
    const LayoutChoice::Choice_t choice = Choose(Parsed(Spanning), "S.dbd", B("1.12.1.5875"), FileShape_t{18, 72});
    EXPECT_TRUE(choice.byBuild);
    EXPECT_FALSE(choice.fits);
    EXPECT_EQ(choice.note, "S.dbd, build 1.12.1.5875: the layout has 10 fields in 40 bytes, the file 18 fields in 72 "
                           "bytes; the layout of builds 3.3.5.12340 fits");
}

TEST(LayoutChoice, NothingFittingIsNotFound)
{
    const LayoutChoice::Choice_t choice = Choose(Parsed(Table), "T.dbd", Build_t(), FileShape_t{5, 20});
    EXPECT_FALSE(choice.found);
    EXPECT_EQ(choice.note, "T.dbd: no layout fits the file's 5 fields in 20 bytes");
}

TEST(LayoutChoice, VersionsNamedByLayoutHashAreNeverTakenForADbcBySize)
{
    // The 9.x version has the same shape as the old one, and is newer.
    const LayoutChoice::Choice_t choice = Choose(Parsed(Table), "T.dbd", Build_t(), FileShape_t{2, 8});
    ASSERT_TRUE(choice.found);
    EXPECT_EQ(choice.builds, "0.5.3.3368-1.12.1.5875");
}

} // namespace
