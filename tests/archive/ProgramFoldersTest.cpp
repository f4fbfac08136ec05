// The folder rules: the working directory's cache/ and definition files when
// it has them, the XDG folders otherwise; remembered definition files; what
// the program put into the cache removed at exit.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramFolders.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a work and a home folder side by side below one temporary folder. A test changes
// environment first and then makes its CProgramFolders from it.
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "work");
        fs::create_directories(root / "home");
        // cacheHome and configHome stay unset, so home decides unless a test sets them.
        environment.workDir = root / "work";
        environment.home = root / "home";
    }

    CTempDir root;
    CProgramFolders::Environment_t environment;
};

TEST_F(ProgramFoldersTest, AWorkingDirectoryWithCacheKeepsTheRelativeCacheAsAlways)
{
    fs::create_directory(root / "work/cache");
    CProgramFolders folders(environment);
    EXPECT_TRUE(folders.InWorkingDirectory());
    // The path comes back relative, with its closing slash, and so holds from the working
    // directory alone; checks on the disk go through root instead.
    EXPECT_EQ(folders.CacheFolder(), "cache/");
    std::string error;
    EXPECT_TRUE(folders.PrepareCache(error));
    EXPECT_FALSE(fs::exists(root / "home/.cache")) << "nothing is made in the home folder";
}

TEST_F(ProgramFoldersTest, ElsewhereTheCacheIsBelowTheHomeFolderAndMadeWhenMissing)
{
    CProgramFolders folders(environment);
    EXPECT_FALSE(folders.InWorkingDirectory());
    EXPECT_EQ(folders.CacheFolder(), root / "home/.cache/vellum/cache/");
    EXPECT_EQ(folders.ConfigFolder(), root / "home/.config/vellum");
    std::string error;
    ASSERT_TRUE(folders.PrepareCache(error)) << error;
    // SetUp made nothing but home itself, so PrepareCache has to make the whole chain of .cache,
    // vellum and cache.
    EXPECT_TRUE(fs::is_directory(folders.CacheFolder()));
    EXPECT_FALSE(fs::exists(root / "work/cache")) << "the working directory is left alone";
}

TEST_F(ProgramFoldersTest, XdgVariablesWinWhenAbsoluteAndAreIgnoredWhenRelative)
{
    environment.cacheHome = root / "xdg-cache";
    environment.configHome = root / "xdg-config";
    CProgramFolders folders(environment);
    EXPECT_EQ(folders.CacheFolder(), root / "xdg-cache/vellum/cache/");
    EXPECT_EQ(folders.ConfigFolder(), root / "xdg-config/vellum");

    // A relative value gives the same folders as a variable that is not set.
    environment.cacheHome = "relative/cache";
    environment.configHome = "relative/config";
    CProgramFolders relative(environment);
    EXPECT_EQ(relative.CacheFolder(), root / "home/.cache/vellum/cache/");
    EXPECT_EQ(relative.ConfigFolder(), root / "home/.config/vellum");
}

TEST_F(ProgramFoldersTest, ACacheThatCannotBeMadeSaysWhy)
{
    // A plain file in the place of the parent folder stops the making of the cache for root too,
    // which missing permissions would not.
    root.Write("blocker", "a file where a folder should be");
    environment.cacheHome = root / "blocker";
    CProgramFolders folders(environment);
    std::string error;
    EXPECT_FALSE(folders.PrepareCache(error));
    EXPECT_NE(error.find(root / "blocker/vellum/cache"), std::string::npos) << error;
}

TEST_F(ProgramFoldersTest, AGoneWorkingCacheIsNotRemadeButReported)
{
    fs::create_directory(root / "work/cache");
    // Made while work/cache exists, which settles the choice for the working directory. The folder
    // goes afterwards, and PrepareCache must then fail rather than make it anew.
    CProgramFolders folders(environment);
    fs::remove(root / "work/cache");
    std::string error;
    EXPECT_FALSE(folders.PrepareCache(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "work/cache"));
}

TEST_F(ProgramFoldersTest, DefinitionFilesComeFromTheWorkingDirectoryThenTheConfigFolder)
{
    fs::create_directories(root / "home/.config/vellum");
    // DBCFields.xml lies in both folders and WDBFields.xml in the config folder alone, so one call
    // shows the order and the other the fallback.
    const std::string configDbc = root.Write("home/.config/vellum/DBCFields.xml", "<x/>");
    const std::string configWdb = root.Write("home/.config/vellum/WDBFields.xml", "<x/>");
    const std::string workDbc = root.Write("work/DBCFields.xml", "<x/>");
    CProgramFolders folders(environment);
    EXPECT_EQ(folders.FindDefinitionFile("DBCFields.xml"), workDbc);
    EXPECT_EQ(folders.FindDefinitionFile("WDBFields.xml"), configWdb);
    EXPECT_EQ(folders.FindDefinitionFile("Missing.xml"), "");
    // There is one file for each name: the copy in the working directory hides the one in the
    // config folder, which is why configDbc is not in the list.
    EXPECT_EQ(folders.DefinitionFilesToLoad(), (std::vector<std::string>{workDbc, configWdb}));
    (void)configDbc;
}

TEST_F(ProgramFoldersTest, RememberedDefinitionFilesAreAbsoluteOnceEachAndSkippedWhenGone)
{
    const std::string first = root.Write("work/first.xml", "<x/>");
    const std::string second = root.Write("second.xml", "<x/>");
    CProgramFolders folders(environment);
    folders.RememberDefinitionFile("first.xml");   // relative to the working directory
    folders.RememberDefinitionFile(second);
    // Another spelling of first.xml. It has to be recognised as the same file, so the list goes
    // from first, second to second, first instead of growing to three.
    folders.RememberDefinitionFile(root / "work/../work/first.xml");
    EXPECT_EQ(folders.RememberedDefinitionFiles(), (std::vector<std::string>{second, first}))
        << "loaded again, a file moves to the end so that it wins again";

    fs::remove(second);
    // The list to load leaves out files that are not on the disk now; the remembered list keeps
    // them.
    EXPECT_EQ(folders.DefinitionFilesToLoad(), (std::vector<std::string>{first}));
    EXPECT_EQ(folders.RememberedDefinitionFiles().size(), 2u) << "a file that has gone may come back";

    // Setting the list replaces what was remembered, and an empty name is dropped from it.
    folders.SetRememberedDefinitionFiles({"", first});
    EXPECT_EQ(folders.RememberedDefinitionFiles(), (std::vector<std::string>{first}));
}

TEST_F(ProgramFoldersTest, OnlyWhatTheProgramPutIntoTheCacheIsRemovedAtExit)
{
    fs::create_directory(root / "work/cache");
    const std::string theirs = root.Write("work/cache/theirs.dbc", "kept");
    fs::create_directory(root / "work/cache/sub");
    {
        // The object lives in a block of its own because its destructor does the removing; the
        // checks have to wait until the block has ended.
        CProgramFolders folders(environment);
        // Asking for a path also notes the name for removal, so a file written there needs no
        // further call.
        const std::string ours = folders.CachePath("Ours.dbc");
        EXPECT_EQ(ours, "cache/Ours.dbc");
        root.Write("work/cache/Ours.dbc", "extracted");
        root.Write("work/cache/Ours.dbc.png", "converted");
        // The converted file was written under a name that CachePath did not hand out, so it has
        // to be noted separately.
        folders.NoteCacheFile(root / "work/cache/Ours.dbc.png");
        // Noted but not written: the removal must get by without the file.
        folders.CachePath("NeverWritten.dbc");
    }
    EXPECT_FALSE(fs::exists(root / "work/cache/Ours.dbc"));
    EXPECT_FALSE(fs::exists(root / "work/cache/Ours.dbc.png"));
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_TRUE(fs::is_directory(root / "work/cache")) << "the folder itself stays";
}

TEST_F(ProgramFoldersTest, ANotedNameThatBecameAFolderOrALinkTargetIsLeftAlone)
{
    fs::create_directory(root / "work/cache");
    const std::string outside = root.Write("outside.txt", "not ours");
    {
        CProgramFolders folders(environment);
        // Both names are noted while nothing is there, and become a folder and a link afterwards.
        // What a name stands for has to be looked at when removing, not when noting.
        folders.CachePath("Folder");
        folders.CachePath("Link");
        fs::create_directory(root / "work/cache/Folder");
        fs::create_symlink(outside, root / "work/cache/Link");
    }
    EXPECT_TRUE(fs::is_directory(root / "work/cache/Folder"));
    // The file the link points to lies outside the cache and must still be there.
    EXPECT_TRUE(fs::exists(outside));
}

} // namespace
