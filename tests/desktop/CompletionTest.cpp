// The bash completion of vellum, sourced into bash and called as bash calls
// it: COMP_WORDS and COMP_CWORD set, the offers read from COMPREPLY.
#include "MpqBuilder.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

const std::string Script = std::string(VELLUM_SOURCE_DIR) + "/desktop/vellum.bash-completion";

// The offers for the words of a command line whose last word is being
// completed, run in dir.
std::vector<std::string> Offers(const std::vector<std::string>& words, const std::string& dir)
{
    std::string program = "source \"$1\"; _vellum_program=\"$2\"; shift 2; COMP_WORDS=(\"$@\"); "
                          "COMP_CWORD=$(($# - 1)); _vellum; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::vector<std::string> args{"bash", "-c", program, "bash", Script, VellumPath()};
    args.insert(args.end(), words.begin(), words.end());
    ProgramOptions_t options;
    options.workDir = dir;
    const ProgramResult_t result = RunProgram(args, options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> offers;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty())
            offers.push_back(line);
    }
    std::sort(offers.begin(), offers.end());
    return offers;
}

struct CompletionCase_t {
    const char* label;
    std::vector<std::string> words;     // "vellum" first, the word being completed last
    std::vector<std::string> offers;    // exactly these, in byte order
};

class BashCompletion : public ::testing::TestWithParam<CompletionCase_t> {
protected:
    static void SetUpTestSuite()
    {
        dir = new CTempDir;
        CMpqBuilder builder;
        builder.Add("Creature\\Cube\\Cube.m2", "m2");
        builder.Add("Creature\\Cube\\Cube00.skin", "skin");
        builder.Add("Creature\\Cone\\Cone.m2", "m2");
        builder.Add("DBFilesClient\\Spell.dbc", "dbc");
        ASSERT_TRUE(builder.Write(*dir / "models.MPQ"));
        dir->Write("readme.txt", "text");
        dir->Write("picture.BLP", "blp");
        dir->Write("other.mpq", "");
        dir->Write("sound.wav", "");
        std::filesystem::create_directory(*dir / "Data");
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static CTempDir* dir;
};

CTempDir* BashCompletion::dir = nullptr;

TEST_P(BashCompletion, OffersWhatThePositionTakes)
{
    EXPECT_EQ(Offers(GetParam().words, dir->Path()), GetParam().offers);
}

using Words = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Completion, BashCompletion,
    ::testing::Values(
        CompletionCase_t{"Commands", Words{"vellum", "m"}, Words{"m2x", "mount"}},
        CompletionCase_t{"EveryCommand", Words{"vellum", ""},
                         Words{"--help", "blp2png", "dump", "export", "extract", "help", "list", "m2x", "mount", "render",
                               "soundinfo", "table", "thumbnail", "tree", "which"}},
        CompletionCase_t{"OptionsOfACommand", Words{"vellum", "extract", "--"},
                         Words{"--all", "--help", "--jobs", "--listfile", "--locale"}},
        CompletionCase_t{"ArchivesAndFoldersForList", Words{"vellum", "list", ""},
                         Words{"Data/", "models.MPQ", "other.mpq"}},
        CompletionCase_t{"TexturesForBlp2Png", Words{"vellum", "blp2png", "p"}, Words{"picture.BLP"}},
        CompletionCase_t{"TexturesAndModelsForThumbnail", Words{"vellum", "thumbnail", ""}, Words{"Data/", "picture.BLP"}},
        CompletionCase_t{"SoundsForSoundInfo", Words{"vellum", "soundinfo", ""}, Words{"Data/", "sound.wav"}},
        CompletionCase_t{"EntriesForDump", Words{"vellum", "dump", "models.MPQ", "Creature\\\\Cu"},
                         Words{"Creature\\\\Cube\\\\Cube.m2", "Creature\\\\Cube\\\\Cube00.skin"}},
        CompletionCase_t{"EntriesWithoutRegardToCase", Words{"vellum", "extract", "models.MPQ", "'creature\\co"},
                         Words{"Creature\\\\Cone\\\\Cone.m2"}},
        CompletionCase_t{"EntriesForTable", Words{"vellum", "table", "models.MPQ", "DB"},
                         Words{"DBFilesClient\\\\Spell.dbc"}},
        CompletionCase_t{"EntriesOfTheSecondArchiveForM2x", Words{"vellum", "m2x", "Data", "models.MPQ", "Creature\\\\Cone"},
                         Words{"Creature\\\\Cone\\\\Cone.m2"}},
        CompletionCase_t{"EntriesAfterOptions", Words{"vellum", "render", "--size", "64x64", "Data", "models.MPQ", "Creature\\\\Cone"},
                         Words{"Creature\\\\Cone\\\\Cone.m2"}},
        CompletionCase_t{"NoEntriesOfAMissingArchive", Words{"vellum", "dump", "missing.MPQ", ""}, Words{}},
        CompletionCase_t{"FoldersForTheMountPoint", Words{"vellum", "mount", "models.MPQ", ""}, Words{"Data/"}},
        CompletionCase_t{"FoldersForExtractAll", Words{"vellum", "extract", "--all", "models.MPQ", ""}, Words{"Data/"}},
        CompletionCase_t{"ExportFormats", Words{"vellum", "m2x", "--format", "g"}, Words{"glb", "gltf"}}),
    [](const ::testing::TestParamInfo<CompletionCase_t>& info) { return std::string(info.param.label); });

TEST(ZshCompletion, IsValidZsh)
{
    if (RunProgram({"zsh", "-c", "true"}).exitCode != 0)
        GTEST_SKIP() << "zsh is not installed";
    const auto result = RunProgram({"zsh", "-n", std::string(VELLUM_SOURCE_DIR) + "/desktop/_vellum"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

} // namespace
