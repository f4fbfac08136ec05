// Where `vellum table` finds the standard definition files: the working
// directory first, then the configuration folder, as the desktop program.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbcFixtures.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using DbcFixtures::CDbcBuilder;
using DbcFixtures::DefinitionXml;

class CliFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"work", "home", "config/vellum"})
            std::filesystem::create_directories(root / folder);
        CDbcBuilder table(2, 8);
        table.Record().Int(7).Int(9);
        root.Write("work/Items.dbc", table.Bytes());
    }

    // The first line of `vellum table Items.dbc`: the column titles.
    std::string Titles(bool withXdgVariable)
    {
        ProgramOptions_t options;
        options.workDir = root / "work";
        options.env = {{"HOME", root / "home"}};
        if (withXdgVariable)
            options.env.push_back({"XDG_CONFIG_HOME", root / "config"});
        else
            options.unsetEnv = {"XDG_CONFIG_HOME"};
        const ProgramResult_t result = RunVellum({"table", "Items.dbc"}, options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out.substr(0, result.out.find('\n'));
    }

    CTempDir root;
};

TEST_F(CliFoldersTest, DefinitionsComeFromTheConfigFolderWhenTheWorkingDirectoryHasNone)
{
    root.Write("config/vellum/DBCFields.xml", DefinitionXml({{"Items.dbc", "", {{0, "integer", "Configured"}}}}));
    EXPECT_EQ(Titles(true), "Configured,Field_1;");
    EXPECT_EQ(Titles(false), "Field_0,Field_1;") << "without the variable the home folder's ~/.config is used";

    std::filesystem::create_directories(root / "home/.config/vellum");
    root.Write("home/.config/vellum/DBCFields.xml", DefinitionXml({{"Items.dbc", "", {{0, "integer", "Home"}}}}));
    EXPECT_EQ(Titles(false), "Home,Field_1;");
}

TEST_F(CliFoldersTest, TheWorkingDirectorysDefinitionsWinOverTheConfigFolders)
{
    root.Write("config/vellum/DBCFields.xml", DefinitionXml({{"Items.dbc", "", {{0, "integer", "Configured"}}}}));
    root.Write("work/DBCFields.xml", DefinitionXml({{"Items.dbc", "", {{1, "integer", "Here"}}}}));
    EXPECT_EQ(Titles(true), "Field_0,Here;");
}

} // namespace
