/*
 * Checks how archive entry names become names for the file system, comparing the returned strings
 * and yes or no answers without touching a file.
 */
#include "PathGuard.h"

#include <gtest/gtest.h>

namespace {

TEST(PathGuard, PlainNameIsTheTextAfterTheLastSeparatorOfEitherKind)
{
    EXPECT_EQ(PathGuard::PlainName("a\\b\\c.dbc"), "c.dbc");
    EXPECT_EQ(PathGuard::PlainName("dir/sub/c.dbc"), "c.dbc");
    EXPECT_EQ(PathGuard::PlainName("plain"), "plain");
    EXPECT_EQ(PathGuard::PlainName("ends\\"), "");
}

TEST(PathGuard, EntryNamesThatWouldLeaveTheFolderAreRefused)
{
    struct Case { const char* entry; const char* relative; };
    // A null relative marks an entry that must be refused. Backslash is the separator inside an
    // archive, so a\b\c.txt becomes a/b/c.txt, while a slash already in the name is a reason to
    // refuse it. Empty parts, as in a\\b or after a closing backslash, are refused as well.
    const Case cases[] = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"file", "file"},
        {"..\\evil", nullptr},
        {"a\\..\\..\\evil", nullptr},
        {"a\\.\\b", nullptr},
        {"\\rooted", nullptr},
        {"a\\\\b", nullptr},
        {"C:\\windows\\x", nullptr},
        {"a/b", nullptr},
        {"/etc/passwd", nullptr},
        {"..", nullptr},
        {"", nullptr},
        {"trailing\\", nullptr},
        {"bell\x07name", nullptr},
        {"new\nline", nullptr},
    };
    for (const Case& c : cases) {
        std::string relative;
        const bool ok = PathGuard::EntryToRelativePath(c.entry, relative);
        if (c.relative) {
            EXPECT_TRUE(ok) << c.entry;
            EXPECT_EQ(relative, c.relative);
        } else {
            EXPECT_FALSE(ok) << c.entry;
        }
    }
}

TEST(PathGuard, SafeFileNames)
{
    EXPECT_TRUE(PathGuard::IsSafeFileName("Map.dbc"));
    EXPECT_TRUE(PathGuard::IsSafeFileName(".hidden"));
    // Either separator rules a name out, since it would then be a path.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(PathGuard::IsSafeFileName(bad)) << bad;
}

} // namespace
