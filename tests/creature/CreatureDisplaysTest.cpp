/*
 * Checks how the displays of a creature model are found by joining two DBC tables: the model's
 * path picks rows of CreatureModelData, and their ids pick rows of CreatureDisplayInfo. The tests
 * put tables built as bytes into a CEntryMap and hand its reader to Find, with settings that may
 * hold a build or a folder of .dbd files to say how the records are laid out. Find gives back a
 * code that keeps missing tables apart from broken ones, and fills a list of displays or an error
 * text. SkinSets then groups such a list, and SkinPath turns a skin's name into a path.
 */
#include <gtest/gtest.h>

#include "CreatureDisplays.h"
#include "CreatureFixtures.h"
#include "CreatureTestSupport.h"
#include "DbcFixtures.h"
#include "DbdLibrary.h"
#include "TempDir.h"

namespace {

using CreatureDisplays::Display_t;
using CreatureFixtures::DisplayRow_t;
using CreatureFixtures::ModelRow_t;

// Serves both as the key in a client's files and as the name that the error messages must repeat.
const char* const ModelData = "DBFilesClient\\CreatureModelData.dbc";
const char* const DisplayInfo = "DBFilesClient\\CreatureDisplayInfo.dbc";

// A hare and a fox; the hare has two models (the gold one is another model file).
CEntryMap Client()
{
    CEntryMap client;
    // Rows 114 and 121 name the same hare with different case and suffix, so both must be found
    // for one path. Row 120 begins with the same letters but is another file, and its display 400
    // must stay out of the hare's list.
    client.files[ModelData] = CreatureFixtures::ModelData(
        {{7, "Creature\\Fox\\Fox.mdx"}, {114, "Creature\\Hare\\Hare.mdx"}, {120, "Creature\\Hare\\HareGold.mdx"},
         {121, "creature\\hare\\hare.mdl"}});
    // The hare's displays are 328, 6302 and 7000 through row 114, and 1560 through row 121.
    // Displays 328 and 7000 share a skin, which the grouping test relies on; changing a row here
    // changes what several tests expect.
    client.files[DisplayInfo] = CreatureFixtures::DisplayInfo({{10, 7, {"FoxRed", "", ""}},
                                                               {328, 114, {"HareWhite", "", ""}},
                                                               {400, 120, {"HareGold", "", ""}},
                                                               {1560, 121, {"HareBrown", "HareEyes", ""}},
                                                               {6302, 114, {"HareSkin", "", ""}},
                                                               {7000, 114, {"HareWhite", "", ""}}});
    return client;
}

// Keeps the order, so comparing the ids also checks the order in which displays are returned.
std::vector<uint32_t> Ids(const std::vector<Display_t>& displays)
{
    std::vector<uint32_t> ids;
    for (const Display_t& display : displays)
        ids.push_back(display.id);
    return ids;
}

class ModelSpelling : public testing::TestWithParam<const char*> {};

// Whatever the spelling asked for, the same four displays must come back, among them 1560, which
// is reached through a model row other than the rest.
TEST_P(ModelSpelling, FindsTheDisplaysOfEveryModelRowOfThatModel)
{
    CEntryMap client = Client();
    std::vector<Display_t> displays;
    std::string error;
    // The empty settings name no build and no .dbd folder, so the layout is chosen by the shape of
    // each file.
    ASSERT_EQ(CreatureDisplays::Find(client.Reader(), GetParam(), {}, displays, error), CreatureDisplays::CD_OK)
        << error;
    EXPECT_EQ(Ids(displays), (std::vector<uint32_t>{328, 1560, 6302, 7000}));
    ASSERT_EQ(displays.size(), 4u);
    // The display keeps the id of the row it was found through, 121, and is not moved to the
    // hare's first row, 114.
    EXPECT_EQ(displays[1].modelId, 121u);
    EXPECT_EQ(displays[1].skins, (std::array<std::string, 3>{"HareBrown", "HareEyes", ""}));
}

// The table itself spells the hare with .mdx and .mdl, so the .m2 spellings and the one without a
// suffix match no row letter by letter.
INSTANTIATE_TEST_SUITE_P(CaseSuffixAndSlashAside, ModelSpelling,
                         testing::Values("Creature\\Hare\\Hare.m2", "Creature\\Hare\\Hare.mdx", "CREATURE\\HARE\\HARE.M2",
                                         "Creature/Hare/Hare.m2", "creature\\hare\\hare"));

// A client's tables told by their field counts. At 4 bytes a field, 28 fields make records of 112
// bytes and 16 fields records of 64.
struct ClientShape_t {
    const char* what;
    int modelFields;
    int displayFields;
    const char* build;   // empty: chosen by the file's shape
};

void PrintTo(const ClientShape_t& param, std::ostream* out)
{
    *out << param.what;
}

class OlderClient : public testing::TestWithParam<ClientShape_t> {};

// Three skins are filled in, so a layout that looks for them at the wrong field gives wrong names
// and not just empty ones.
TEST_P(OlderClient, TablesAreReadWithTheLayoutCarriedForThem)
{
    CEntryMap client;
    // The row with the higher id comes first, so the lookup must go by the id stored in the record
    // and cannot count on sorted rows.
    client.files[ModelData] =
        CreatureFixtures::ModelData({{114, "Creature\\Hare\\Hare.mdx"}, {7, "Creature\\Fox\\Fox.mdx"}},
                                    GetParam().modelFields);
    client.files[DisplayInfo] = CreatureFixtures::DisplayInfo(
        {{10, 7, {"FoxRed", "", ""}}, {328, 114, {"HareWhite", "HareEyes", "HareTail"}}}, GetParam().displayFields);
    LayoutSettings_t settings;
    // Cases without a build leave the setting as constructed, and the field counts alone must lead
    // to the right layout.
    if (*GetParam().build) {
        ASSERT_TRUE(settings.build.Parse(GetParam().build));
    }
    std::vector<Display_t> displays;
    std::string error;
    ASSERT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error), 0)
        << error;
    ASSERT_EQ(Ids(displays), (std::vector<uint32_t>{328}));
    EXPECT_EQ(displays[0].skins, (std::array<std::string, 3>{"HareWhite", "HareEyes", "HareTail"}));
}

// Each pair of field counts comes twice, once recognised by shape and once with the build given,
// and both ways must read the same skins. The names go straight into the test names, so they hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(Builds, OlderClient,
                         testing::Values(ClientShape_t{"Original", 16, 12, ""},
                                         ClientShape_t{"OriginalForTheBuild", 16, 12, "1.12.1.5875"},
                                         ClientShape_t{"BurningCrusade", 24, 14, ""},
                                         ClientShape_t{"BurningCrusadeForTheBuild", 24, 14, "2.4.3.8606"},
                                         ClientShape_t{"Wrath", 28, 16, ""},
                                         ClientShape_t{"WrathForTheBuild", 28, 16, "3.3.5.12340"}),
                         [](const testing::TestParamInfo<ClientShape_t>& info) { return std::string(info.param.what); });

// No match is a normal result, CD_OK with an empty list, and not an error. The near misses are a
// shortened name, a suffix that is not one of the model suffixes and so is not ignored, and a file
// name without its folder.
TEST(CreatureDisplays, AModelNoRowNamesHasNoDisplays)
{
    CEntryMap client = Client();
    std::vector<Display_t> displays;
    std::string error;
    for (const char* model : {"Creature\\Hare\\Har.m2", "Creature\\Hare\\Hare.m2x", "Hare.m2", "Creature\\Owl\\Owl.m2"}) {
        EXPECT_EQ(CreatureDisplays::Find(client.Reader(), model, {}, displays, error), CreatureDisplays::CD_OK) << model;
        EXPECT_TRUE(displays.empty()) << model;
    }
}

TEST(CreatureDisplays, GroupsDisplaysBySkinsInTheOrderOfTheirFirstDisplay)
{
    CEntryMap client = Client();
    std::vector<Display_t> displays;
    std::string error;
    ASSERT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", {}, displays, error), 0);
    // The list comes as 328, 1560, 6302, 7000. Display 7000 has the skins of 328 and joins its
    // set, so four displays make three sets, in the order 328, 1560, 6302. All three skins count
    // towards being equal, and the ids keep their order within a set.
    const std::vector<CreatureDisplays::SkinSet_t> sets = CreatureDisplays::SkinSets(displays);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].skins[0], "HareWhite");
    EXPECT_EQ(sets[0].displayIds, (std::vector<uint32_t>{328, 7000}));
    EXPECT_EQ(sets[1].skins, (std::array<std::string, 3>{"HareBrown", "HareEyes", ""}));
    EXPECT_EQ(sets[1].displayIds, (std::vector<uint32_t>{1560}));
    EXPECT_EQ(sets[2].skins[0], "HareSkin");
    EXPECT_TRUE(CreatureDisplays::SkinSets({}).empty());
}

TEST(CreatureDisplays, ASkinIsATextureInTheModelsFolder)
{
    // The model's file name is replaced by the skin's and .blp is added. A model without a folder
    // gives a path without one.
    EXPECT_EQ(CreatureDisplays::SkinPath("Creature\\Rabbit\\Rabbit.m2", "RabbitSkin"), "Creature\\Rabbit\\RabbitSkin.blp");
    EXPECT_EQ(CreatureDisplays::SkinPath("Rabbit.m2", "RabbitSkin"), "RabbitSkin.blp");
    // Case, slashes and suffix are ignored, but the rest must match to the end: RabbitGold is not
    // Rabbit although it begins the same way.
    EXPECT_TRUE(CreatureDisplays::SameModel("Creature\\Rabbit\\Rabbit.mdx", "creature/rabbit/RABBIT.m2"));
    EXPECT_FALSE(CreatureDisplays::SameModel("Creature\\Rabbit\\Rabbit.mdx", "Creature\\Rabbit\\RabbitGold.mdx"));
}

TEST(CreatureDisplays, WithoutTheTablesThereIsNoDisplayAndSaysWhichTableIsMissing)
{
    // Starts with an entry in the list to show that Find empties it even when it gives up.
    std::vector<Display_t> displays{{1, 2, {"x", "", ""}}};
    std::string error;
    CEntryMap none;
    EXPECT_EQ(CreatureDisplays::Find(none.Reader(), "Creature\\Hare\\Hare.m2", {}, displays, error),
              CreatureDisplays::CD_NO_TABLES);
    EXPECT_TRUE(displays.empty());
    // Both tables are absent here, and the message names the model table, the first one needed.
    EXPECT_EQ(error, "no DBFilesClient\\CreatureModelData.dbc");

    CEntryMap half = Client();
    // Takes out the second table alone, so the search gets past the model table and the message
    // has to name the other one.
    half.files.erase(DisplayInfo);
    EXPECT_EQ(CreatureDisplays::Find(half.Reader(), "Creature\\Hare\\Hare.m2", {}, displays, error),
              CreatureDisplays::CD_NO_TABLES);
    EXPECT_EQ(error, "no DBFilesClient\\CreatureDisplayInfo.dbc");

    // A table the client holds but that cannot be read is no missing table.
    class CUnreadable : public CEntryMap {
    public:
        // Fails each read with a message of its own, whatever the map holds, and Find must pass
        // that text on unchanged.
        TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t) override
        {
            return TResult<Bytes_t>::Fail(name + ": bad sector");
        }
    } unreadable;
    // The entries are still listed, so what fails is the reading and not the search for a name.
    // Without them the result could be CD_NO_TABLES for the wrong reason.
    unreadable.files = Client().files;
    // The object itself is passed, so that its override is the function Find calls. Callers depend
    // on the two codes being distinct: missing tables let a model be exported undressed, a broken
    // one stops the command.
    EXPECT_EQ(CreatureDisplays::Find(unreadable, "Creature\\Hare\\Hare.m2", {}, displays, error),
              CreatureDisplays::CD_BROKEN);
    EXPECT_EQ(error, "DBFilesClient\\CreatureModelData.dbc: bad sector");
}

// One damaged table, put in place of the good one in Client(). The message is compared whole, so a
// change in its wording, or in the builds it lists, has to be made here too.
struct BrokenTable_t {
    const char* what;
    const char* entry;
    std::string bytes;
    DBD::Build_t build;
    std::string message;
};

void PrintTo(const BrokenTable_t& param, std::ostream* out)
{
    *out << param.what;
}


// Lets a build be written inside the list of cases, where Parse, which fills an existing object,
// could not be called.
DBD::Build_t Build(const char* text)
{
    DBD::Build_t build;
    build.Parse(text);
    return build;
}

class BrokenTable : public testing::TestWithParam<BrokenTable_t> {};

// Just the one table is replaced, so the refusal can come from nothing else; the list must stay
// empty even where earlier records could be read.
TEST_P(BrokenTable, IsRefusedWithAMessageSayingWhatIsWrong)
{
    CEntryMap client = Client();
    client.files[GetParam().entry] = GetParam().bytes;
    std::vector<Display_t> displays;
    std::string error;
    LayoutSettings_t settings;
    settings.build = GetParam().build;
    EXPECT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error),
              CreatureDisplays::CD_BROKEN);
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(displays.empty());
}

// Five fields of 4 bytes each, an id, a model id and three skins, make a record of 20 bytes that
// matches none of the layouts carried.
std::string ShortInfo()
{
    return CreatureFixtures::ShortDisplayInfo({{328, 114, {"HareWhite", "", ""}}});
}

std::string DamagedStrings()
{
    // The second record's model name points past the end of the string block.
    std::string bytes = CreatureFixtures::ModelData({{1, "A.mdx"}, {2, "B.mdx"}});
    // The header takes 20 bytes and the first record 112, so the second record starts at 132. Its
    // name is the third field, 8 bytes further on, at 140.
    const size_t nameOfSecond = 20 + 112 + 8;
    // Numbers are stored with the low byte first, so changing this byte makes the offset 64, well
    // past the few bytes two short names take up.
    bytes[nameOfSecond] = char(0x40);
    return bytes;
}

// A table can fail at several stages. "WDB2" has the 20 bytes of a header but the wrong signature,
// "WDBC" alone the right signature but no header, and both get the same message. Three records of
// 112 bytes would need 336 bytes, but the file has 21: the header and 1 byte of strings. For the
// unknown build the table is empty, since it is refused before any record is read.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTable,
    testing::Values(
        BrokenTable_t{"wrong layout", DisplayInfo, ShortInfo(), {},
                      "DBFilesClient\\CreatureDisplayInfo.dbc has 5 fields in 20 bytes a record, which fits no layout "
                      "known (builds 1.0.0.3980-1.12.3.6141: 12 fields in 48 bytes; builds 2.4.0.8089-2.4.3.8606: 14 fields "
                      "in 56 bytes; builds 3.0.1.8820-3.3.5.12340: 16 fields in 64 bytes); a .dbd folder can describe it"},
        BrokenTable_t{"wrong layout for the build", DisplayInfo, ShortInfo(), Build("3.3.5.12340"),
                      "DBFilesClient\\CreatureDisplayInfo.dbc has 5 fields in 20 bytes a record; the layout of "
                      "builds 3.0.1.8820-3.3.5.12340 has 16 fields in 64 bytes"},
        BrokenTable_t{"unknown build", ModelData, CreatureFixtures::ModelData({}), Build("4.3.4.15595"),
                      "DBFilesClient\\CreatureModelData.dbc: no layout for build 4.3.4.15595 is known; a .dbd folder "
                      "can describe it"},
        BrokenTable_t{"no signature", ModelData, "WDB2" + std::string(16, '\0'), {},
                      "DBFilesClient\\CreatureModelData.dbc is not a DBC table (no \"WDBC\" header)"},
        BrokenTable_t{"short file", ModelData, "WDBC", {},
                      "DBFilesClient\\CreatureModelData.dbc is not a DBC table (no \"WDBC\" header)"},
        BrokenTable_t{"records beyond the file", ModelData,
                      DbcFixtures::CDbcBuilder(28, 112).RecordCount(3).Bytes(), {},
                      "DBFilesClient\\CreatureModelData.dbc is damaged: its header counts 3 records of 112 bytes and "
                      "1 bytes of strings in a file of 21 bytes"},
        BrokenTable_t{"string outside the block", ModelData, DamagedStrings(), {},
                      "DBFilesClient\\CreatureModelData.dbc, record 2: the model name lies outside the string block"}),
    [](const testing::TestParamInfo<BrokenTable_t>& info) {
        // gtest accepts letters, digits and underscores in a name, so "wrong layout" becomes
        // wrong_layout. The cast is needed because isalnum is undefined for negative values, which
        // a plain char can have.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A .dbd describing the short CreatureDisplayInfo for a made-up build.
const char* const ShortDbd =
    "COLUMNS\nint ID\nint ModelID\nstring TextureVariation\n\n"
    "BUILD 9.9.9.99999\n$id$ID<32>\nModelID<32>\nTextureVariation[3]\n";

// No build is set, so the file's shape has to lead to the one layout in the folder, whose five
// fields of 4 bytes fit the short table.
TEST(CreatureDisplays, AUsersDbdFolderWinsOverTheLayoutsCarried)
{
    CTempDir dir;
    dir.Write("CreatureDisplayInfo.dbd", ShortDbd);
    CDbdLibrary dbd;
    std::string error;
    ASSERT_EQ(dbd.SetFolder(dir.Path(), error), 0);
    CEntryMap client = Client();
    client.files[DisplayInfo] = ShortInfo();
    LayoutSettings_t settings;
    // The settings keep a pointer, so the library must outlive the calls to Find.
    settings.dbd = &dbd;
    std::vector<Display_t> displays;
    // CreatureModelData has no file in the folder: the layout carried serves it.
    ASSERT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error), 0)
        << error;
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].skins[0], "HareWhite");

    // The folder's layout is used even where the carried one would fit.
    client = Client();
    // The good 16-field table is refused now: once the folder has a file for a table, the carried
    // layouts are not tried as a fallback.
    EXPECT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error),
              CreatureDisplays::CD_BROKEN);
    EXPECT_EQ(error, "DBFilesClient\\CreatureDisplayInfo.dbc: CreatureDisplayInfo.dbd: no layout fits the file's 16 "
                     "fields in 64 bytes");
}

TEST(CreatureDisplays, ABrokenDbdFileIsReportedNotPassedOver)
{
    CTempDir dir;
    // The last line, the sixth counting the blank one, uses a column that COLUMNS does not
    // declare.
    dir.Write("CreatureModelData.dbd", "COLUMNS\nint ID\n\nBUILD 1.0.0.1\nID<32>\nName\n");
    CDbdLibrary dbd;
    std::string error;
    // Setting the folder succeeds although a file in it is broken; the error appears when Find
    // first needs that table's layout.
    ASSERT_EQ(dbd.SetFolder(dir.Path(), error), 0);
    CEntryMap client = Client();
    LayoutSettings_t settings;
    settings.dbd = &dbd;
    std::vector<Display_t> displays;
    // The client's model table would fit a carried layout, so a result of CD_OK here would mean
    // the broken file had been silently ignored.
    EXPECT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error),
              CreatureDisplays::CD_BROKEN);
    EXPECT_EQ(error, "CreatureModelData.dbd line 6: column Name is not among the COLUMNS");
}

TEST(CreatureDisplays, ALayoutWithoutTheColumnsNeededIsRefused)
{
    CTempDir dir;
    dir.Write("CreatureModelData.dbd", "COLUMNS\nint ID\nint Flags\n\nBUILD 3.3.5.12340\n$id$ID<32>\nFlags<32>\n");
    CDbdLibrary dbd;
    std::string error;
    ASSERT_EQ(dbd.SetFolder(dir.Path(), error), 0);
    CEntryMap client = Client();
    // Two fields in 8 bytes, just what the .dbd describes. The shape therefore fits, and the one
    // thing left to refuse is the missing ModelName column.
    client.files[ModelData] = DbcFixtures::CDbcBuilder(2, 8).Record().Int(1).Int(0).Bytes();
    LayoutSettings_t settings;
    settings.dbd = &dbd;
    std::vector<Display_t> displays;
    EXPECT_EQ(CreatureDisplays::Find(client.Reader(), "Creature\\Hare\\Hare.m2", settings, displays, error),
              CreatureDisplays::CD_BROKEN);
    // The message names the .dbd file and its build, so a user can tell that the layout came from
    // the folder and not from those carried.
    EXPECT_EQ(error, "DBFilesClient\\CreatureModelData.dbc: the layout (CreatureModelData.dbd, builds 3.3.5.12340) "
                     "has no column ModelName");
}

} // namespace
