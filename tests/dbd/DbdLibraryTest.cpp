#include <gtest/gtest.h>

#include "DbdLibrary.h"
#include "TempDir.h"

namespace {

const char* const Small = "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<32>\n";

TEST(DbdLibrary, FindsTheDefinitionOfATableWhateverTheLetterCase)
{
    CTempDir dir;
    dir.Write("ChrRaces.dbd", Small);
    CDbdLibrary library;
    std::string error, dbdName;
    ASSERT_EQ(library.SetFolder(dir.Path(), error), 0) << error;
    const DBD::Definition_t* found = library.Find("DBFilesClient\\chrraces.DBC", dbdName, error);
    ASSERT_NE(found, nullptr) << error;
    EXPECT_EQ(dbdName, "ChrRaces.dbd");
    EXPECT_EQ(found->layouts.size(), 1u);
    EXPECT_EQ(library.Find("/tmp/x/ChrRaces.dbc", dbdName, error), found);   // parsed once, then kept
}

TEST(DbdLibrary, SaysWhenATableHasNoFileOrItsFileIsBroken)
{
    CTempDir dir;
    CDbdLibrary library;
    std::string error, dbdName;
    ASSERT_EQ(library.SetFolder(dir.Path(), error), 0);
    EXPECT_EQ(library.Find("Map.dbc", dbdName, error), nullptr);
    EXPECT_EQ(error, "no Map.dbd in " + dir.Path());

    // A file added after the folder was chosen is still found.
    dir.Write("Map.dbd", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<32>\nName\n");
    EXPECT_EQ(library.Find("Map.dbc", dbdName, error), nullptr);
    EXPECT_EQ(error, "Map.dbd line 6: column Name is not among the COLUMNS");
}

TEST(DbdLibrary, RefusesAPathThatIsNoFolder)
{
    CTempDir dir;
    const std::string file = dir.Write("plain.txt", "x");
    CDbdLibrary library;
    std::string error;
    EXPECT_EQ(library.SetFolder(file, error), -1);
    EXPECT_EQ(error, "not a folder: " + file);
    EXPECT_FALSE(library.IsSet());
    EXPECT_EQ(library.SetFolder(dir / "missing", error), -1);
    EXPECT_EQ(library.SetFolder("", error), 0);
    EXPECT_FALSE(library.IsSet());
}

} // namespace
