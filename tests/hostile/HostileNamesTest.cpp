// Entry names from archives and texture names from models are outside
// input: "..", absolute paths, drive letters, "/" inside a name, empty
// components and control characters. Through extraction, texture
// conversion, the table command, model export and the cache rule, nothing
// is written outside the folder meant for it, and the user is told which
// names were refused.
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"
#include "DbcFixtures.h"
#include "GridStreamWriter.h"
#include "HostileSupport.h"
#include "M2Fixtures.h"
#include "MPQDBCFieldManager.h"
#include "MpqBuilder.h"
#include "PathGuard.h"
#include "TableFile.h"
#include "VellumObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

struct Name_t {
    const char* label;
    std::string name;
    bool refused;   // by the name guard of extraction
};

// Names that would leave the target folder, and odd names that stay inside.
std::vector<Name_t> Names(const std::string& suffix)
{
    return {
        {"ParentFirst", "..\\up" + suffix, true},
        {"ParentInside", "Dir\\..\\..\\up2" + suffix, true},
        {"Absolute", "/abs/evil" + suffix, true},
        {"Drive", "C:\\drive" + suffix, true},
        {"LeadingSeparator", "\\lead" + suffix, true},
        {"EmptyComponent", "Dir\\\\b" + suffix, true},
        {"DotComponent", "x\\.\\y" + suffix, true},
        {"SlashInside", "dir/slash" + suffix, true},
        {"ControlCharacter", "ctl\x01name" + suffix, true},
        {"Tab", "tab\tname" + suffix, true},
        {"Delete", "del\x7Fname" + suffix, true},
        {"TrailingSeparator", "trail\\", true},
        {"Dot", ".", true},
        {"DotDot", "..", true},
        {"Plain", "plain" + suffix, false},
        {"Nested", "Good\\Deep\\nested" + suffix, false},
        {"Spaces", "Good\\with spaces" + suffix, false},
        {"Utf8", "Good\\caf\xC3\xA9" + suffix, false},
        {"ManyDots", "Good\\..." + suffix, false},
        {"DotsInside", "Good\\a..b" + suffix, false},
    };
}

// The folder a guarded name lands in: out/ followed by its components.
std::string Landing(const std::string& name, const std::string& extra)
{
    std::string relative;
    EXPECT_TRUE(PathGuard::EntryToRelativePath(name, relative)) << name;
    return "out/" + relative + extra;
}

// Every prefix folder of a relative path ("out/a/b/c" gives out/a, out/a/b).
void AddFolders(const std::string& path, std::set<std::string>& into)
{
    for (size_t cut = path.find('/', 4); cut != std::string::npos; cut = path.find('/', cut + 1))
        into.insert(path.substr(0, cut));
}

std::vector<unsigned char> SmallTexture()
{
    return BlpFixtures::Encode(BlpFixtures::TestPicture(8, 8), 8, 8, BlpFixtures::Encoding::Blp2Raw);
}

TEST(HostileNames, ExtractAllRefusesEveryLeavingNameAndExtractsTheRest)
{
    CHostileRun run;
    CMpqBuilder builder;
    std::map<std::string, std::string> expected;   // landing path -> content
    size_t refused = 0;
    for (const Name_t& n : Names(".txt")) {
        builder.Add(n.name, std::string("content of ") + n.label);
        if (n.refused)
            ++refused;
        else
            expected[Landing(n.name, "")] = std::string("content of ") + n.label;
    }
    // A name the guard lets through but the file system cannot take.
    builder.Add(std::string(300, 'L') + ".txt", "too long");
    const std::string archive = run.Path("hostile.MPQ");
    ASSERT_TRUE(builder.Write(archive));

    const ProgramResult_t result = run.Vellum({"extract", archive, "--all", run.Out(), "*"});
    EXPECT_EQ(result.exitCode, 1);
    const size_t total = Names(".txt").size() + 2;   // with the long name and the list file
    EXPECT_NE(run.Stdout().find("extracted " + std::to_string(expected.size() + 1) + " of " + std::to_string(total) +
                                " entries into " + run.Out() + ", " + std::to_string(refused) + " refused, 1 failed"),
              std::string::npos)
        << run.Stdout();
    for (const Name_t& n : Names(".txt")) {
        if (n.refused) {
            EXPECT_NE(run.Stderr().find("refused " + n.name + ": the name would leave"), std::string::npos) << n.label;
        }
    }
    EXPECT_NE(run.Stderr().find("cannot extract " + std::string(300, 'L')), std::string::npos);

    std::set<std::string> allowed{"hostile.MPQ", "out/(listfile)"};
    for (const auto& landing : expected) {
        EXPECT_EQ(ReadFileBytes(run.Path(landing.first)), landing.second) << landing.first;
        allowed.insert(landing.first);
        AddFolders(landing.first, allowed);
    }
    EXPECT_EQ(run.Written({}), allowed);
}

TEST(HostileNames, Blp2PngAllWritesPngsOnlyInsideItsFolder)
{
    CHostileRun run;
    CMpqBuilder builder;
    const std::vector<unsigned char> texture = SmallTexture();
    std::set<std::string> allowed{"hostile.MPQ"};
    size_t converted = 0, refused = 0;
    for (const Name_t& n : Names(".blp")) {
        builder.Add(n.name, texture);
        // Only names ending in .blp match the command's mask.
        if (n.name.size() < 4 || n.name.compare(n.name.size() - 4, 4, ".blp") != 0)
            continue;
        if (n.refused) {
            ++refused;
            continue;
        }
        ++converted;
        const std::string landing = Landing(n.name, ".png");
        allowed.insert(landing);
        AddFolders(landing, allowed);
    }
    const std::string archive = run.Path("hostile.MPQ");
    ASSERT_TRUE(builder.Write(archive));

    const ProgramResult_t result = run.Vellum({"blp2png", "--all", archive, run.Out()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(run.Stdout().find("converted " + std::to_string(converted) + " of " +
                                std::to_string(converted + refused) + " textures into " + run.Out() + ", " +
                                std::to_string(refused) + " refused"),
              std::string::npos)
        << run.Stdout();
    EXPECT_EQ(run.Written({}), allowed);
}

// The table command extracts the entry into a private folder under TMPDIR
// by its plain name and removes that folder; the working folder stays empty.
TEST(HostileNames, TableCommandWritesOnlyItsOwnScratchFolderAndRemovesIt)
{
    DbcFixtures::CDbcBuilder table(2, 8);
    table.Record().Int(1).String("one").Record().Int(2).String("two");
    const std::vector<std::string> names = {"..\\..\\evil.dbc", "/abs/evil.dbc", "C:\\evil.dbc", "dir/..\\..\\evil.dbc",
                                            "ctl\x01\\evil.dbc", "Dir\\\\.dbc"};
    CMpqBuilder builder;
    for (const std::string& name : names)
        builder.Add(name, table.Bytes());
    CHostileRun run;
    const std::string archive = run.Path("hostile.MPQ");
    ASSERT_TRUE(builder.Write(archive));

    for (const std::string& name : names) {
        const ProgramResult_t result = run.Vellum({"table", archive, name});
        EXPECT_EQ(result.exitCode, 0) << name << ": " << run.Stderr();
        EXPECT_EQ(run.Stdout(), "Field_0,Field_1;\n1,1;\n2,5;\n") << name;
        EXPECT_EQ(run.Written({}), std::set<std::string>{"hostile.MPQ"}) << name;
    }
    // Names that are no table, or no name at all, are refused with one line.
    for (const std::string& name : {std::string(), std::string(".."), std::string("Dir\\")}) {
        const ProgramResult_t result = run.Vellum({"table", archive, name});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(Lines(run.Stderr()).size(), 1u) << name << ": " << run.Stderr();
    }
}

TEST(HostileNames, AnEmptyEntryNameIsAClearFailureForEveryCommand)
{
    CHostileRun run;
    CMpqBuilder builder;
    builder.Add("a.txt", "alpha");
    const std::string archive = run.Path("a.MPQ");
    ASSERT_TRUE(builder.Write(archive));
    const std::vector<std::vector<std::string>> commands = {
        {"extract", archive, "", run.Out() + "/x"},
        {"dump", archive, ""},
        {"blp2png", archive, "", run.Out() + "/x.png"},
        {"table", archive, ""},
    };
    for (const auto& command : commands) {
        const ProgramResult_t result = run.Vellum(command);
        EXPECT_EQ(result.exitCode, 1) << command[0];
        EXPECT_EQ(Lines(run.Stderr()).size(), 1u) << command[0] << ": " << run.Stderr();
        EXPECT_EQ(run.Written({}), std::set<std::string>{"a.MPQ"}) << command[0];
    }
}

// A model's texture names pick the PNG files written beside the .x file:
// only the part after the last separator is used, and a texture without a
// usable name gets no file.
TEST(HostileNames, ModelExportWritesTexturesOnlyBesideTheXFile)
{
    const std::vector<std::string> textureNames = {
        "..\\..\\evil1.blp", "/abs/evil2.blp", "C:\\evil3.blp", "a/b/../../evil4.blp",
        "Tex\\ctl\x01.blp",  "..",            "",              "Tex\\",
    };
    M2Fixtures::Model_t model = M2Fixtures::Cube("Hostile", textureNames[0], textureNames[1]);
    model.textures.clear();
    for (const std::string& name : textureNames) {
        M2Fixtures::Texture_t texture;
        texture.name = name;
        model.textures.push_back(texture);
    }
    CMpqBuilder builder;
    builder.Add("Creature\\Hostile\\Hostile.m2", M2Fixtures::ModelBytes(model));
    builder.Add("Creature\\Hostile\\Hostile00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
    const std::vector<unsigned char> texture = SmallTexture();
    for (const std::string& name : textureNames)
        if (!name.empty() && name != "..")
            builder.Add(name, texture);

    CHostileRun run;
    const std::string archive = run.Path("models.MPQ");
    ASSERT_TRUE(builder.Write(archive));
    std::filesystem::create_directories(run.Path("data"));
    const ProgramResult_t result =
        run.Vellum({"m2x", run.Path("data"), archive, "Creature\\Hostile\\Hostile.m2", run.Out() + "/hostile.x"});
    EXPECT_EQ(result.exitCode, 0) << run.Stderr();

    const std::set<std::string> expected{"models.MPQ",          "data",
                                         "out/hostile.x",       "out/evil1.blp.PNG",
                                         "out/evil2.blp.PNG",   "out/evil3.blp.PNG",
                                         "out/evil4.blp.PNG",   "out/ctl\x01.blp.PNG"};
    EXPECT_EQ(run.Written({}), expected);
    const std::string x = ReadFileBytes(run.Out() + "/hostile.x");
    EXPECT_NE(x.find("\"evil1.blp.PNG\""), std::string::npos);
    EXPECT_EQ(x.find(".."), std::string::npos);
}

// The program's cache rule (the entry's part after its last "\" must be one
// plain file name inside the cache folder), applied to every hostile name,
// and the data objects' promise to delete what they were given to read.
TEST(HostileNames, CacheRuleKeepsEveryNameInsideTheCacheAndTheTablesDeleteTheirFiles)
{
    CHostileRun run;
    DbcFixtures::CDbcBuilder table(1, 4);
    table.Record().Int(7);
    CMpqBuilder builder;
    for (const Name_t& n : Names(".dbc"))
        builder.Add(n.name, table.Bytes());
    builder.Add("Broken\\short.dbc", std::string("WDBC\x01", 5));
    const std::string archive = run.Path("hostile.MPQ");
    ASSERT_TRUE(builder.Write(archive));
    const std::string cache = run.Out() + "/";

    CVellumObject object;
    ASSERT_EQ(0, object.Open(archive));
    CMPQDBCFieldManager fields;
    std::vector<std::string> all;
    for (const Name_t& n : Names(".dbc"))
        all.push_back(n.name);
    all.push_back("Broken\\short.dbc");
    for (const std::string& name : all) {
        const size_t cut = name.rfind('\\');
        const std::string plain = cut == std::string::npos ? name : name.substr(cut + 1);
        if (!PathGuard::IsSafeFileName(plain))
            continue;   // "Extract data failed."
        const std::string local = cache + plain;
        ASSERT_EQ(std::filesystem::path(local).parent_path().string() + "/", cache) << name;
        ASSERT_EQ(0, object.ExtractFile(name, local)) << name;
        std::ostringstream text;
        CGridStreamWriter grid(text, GridText::Format::Saved);
        TableFile::Show(TableFile::TF_DBC, local, true, fields, &grid, &grid, nullptr);
        // Shown or not (the broken table is not), the extracted file goes.
        EXPECT_FALSE(std::filesystem::exists(local)) << name;
    }
    EXPECT_EQ(run.Written({}), std::set<std::string>{"hostile.MPQ"});
}

} // namespace
