#include <gtest/gtest.h>

#include "AnimationNames.h"
#include "BuiltinLayouts.h"
#include "ClientTable.h"
#include "CreatureDisplays.h"
#include "DbdLibrary.h"
#include "LayoutChoice.h"
#include "RealData.h"
#include "StandardAnimationNames.h"
#include "TempDir.h"

#include <cstring>
#include <filesystem>

namespace {

const std::string Dbc = std::string(VELLUM_REALDATA_DIR) + "/dbc";
const std::string Defs = Dbc + "/defs";

// The real tables as a client's DBFilesClient folder.
class CRealTables : public CEntrySource {
public:
    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override
    {
        const std::string path = Path(name);
        if (path.empty() || std::filesystem::file_size(path) > maxSize)
            return TResult<Bytes_t>::Fail("no " + name);
        const std::string data = ReadFileBytes(path);
        return TResult<Bytes_t>::Ok(Bytes_t(data.begin(), data.end()));
    }
    bool Exists(const std::string& name) override { return !Path(name).empty(); }
    std::string Label() const override { return Dbc; }

private:
    static std::string Path(const std::string& name)
    {
        const std::string prefix = "DBFilesClient\\";
        if (name.compare(0, prefix.size(), prefix) != 0)
            return std::string();
        const std::string path = Dbc + "/" + name.substr(prefix.size());
        return std::filesystem::is_regular_file(path) ? path : std::string();
    }
};

CEntrySource& RealTables()
{
    static CRealTables tables;
    return tables;
}

#define REQUIRE_REAL_TABLES()                                                     \
    do {                                                                          \
        VELLUM_REQUIRE_REALDATA();                                                \
        if (!std::filesystem::is_directory(Defs))                                 \
            GTEST_SKIP() << "the real client tables are not present at " << Dbc; \
    } while (false)

std::string FieldsText(const DBD::RecordLayout_t& layout)
{
    std::string text;
    for (const DBD::Field_t& field : layout.fields)
        text += field.title + ":" + std::to_string(int(field.kind)) + ":" + std::to_string(field.bytes) + " ";
    return text;
}

TEST(RealCreatureTables, EveryCarriedLayoutIsTheDbdFilesLayoutForTheBuildsItNames)
{
    REQUIRE_REAL_TABLES();
    CDbdLibrary dbd;
    std::string error;
    ASSERT_EQ(dbd.SetFolder(Defs, error), 0) << error;
    ASSERT_FALSE(BuiltinLayouts::All().empty());
    for (const BuiltinLayouts::Known_t& known : BuiltinLayouts::All()) {
        std::string dbdName;
        const DBD::Definition_t* definition = dbd.Find(known.table, dbdName, error);
        ASSERT_NE(definition, nullptr) << error;
        for (const DBD::Build_t& build : {known.builds.first, known.builds.last}) {
            const LayoutChoice::Choice_t choice = LayoutChoice::Choose(
                *definition, dbdName, build, {known.layout.FieldCount(), known.layout.RecordSize()});
            ASSERT_TRUE(choice.found) << known.table << " " << build.Text() << ": " << choice.note;
            EXPECT_EQ(choice.note, "") << known.table << " " << build.Text();
            EXPECT_EQ(FieldsText(choice.layout), FieldsText(known.layout)) << known.table << " " << build.Text();
        }
    }
}

TEST(RealCreatureTables, TheStandardAnimationNamesAreTheClientsTable)
{
    REQUIRE_REAL_TABLES();
    CClientTable table;
    std::string error;
    ASSERT_EQ(table.Load(RealTables(), CAnimationNames::TableEntry, {}, error), 0) << error;
    std::vector<int> columns;
    ASSERT_EQ(table.Columns({"ID", "Name"}, columns, error), 0) << error;
    EXPECT_EQ(table.Rows(), int64_t(StandardAnimationNames::Count()));
    for (int64_t row = 0; row < table.Rows(); ++row) {
        std::string_view name;
        ASSERT_TRUE(table.String(row, columns[1], name));
        const char* standard = StandardAnimationNames::Name(table.Uint(row, columns[0]));
        ASSERT_NE(standard, nullptr) << row;
        EXPECT_EQ(name, standard) << row;
    }
}

struct Layouts_t {
    const char* what;
    bool dbd;
    const char* build;
};

void PrintTo(const Layouts_t& param, std::ostream* out)
{
    *out << param.what;
}


class RabbitDisplays : public testing::TestWithParam<Layouts_t> {};

TEST_P(RabbitDisplays, GiveItsFourSkins)
{
    REQUIRE_REAL_TABLES();
    CDbdLibrary dbd;
    LayoutSettings_t settings;
    std::string error;
    if (GetParam().dbd) {
        ASSERT_EQ(dbd.SetFolder(Defs, error), 0) << error;
        settings.dbd = &dbd;
    }
    if (*GetParam().build) {
        ASSERT_TRUE(settings.build.Parse(GetParam().build));
    }
    std::vector<CreatureDisplays::Display_t> displays;
    ASSERT_EQ(CreatureDisplays::Find(RealTables(), "Creature\\Rabbit\\Rabbit.m2", settings, displays, error), 0)
        << error;
    std::map<uint32_t, std::string> skins;
    for (const CreatureDisplays::Display_t& display : displays) {
        EXPECT_EQ(display.modelId, 114u);
        EXPECT_EQ(display.skins[1], "");
        EXPECT_EQ(display.skins[2], "");
        skins[display.id] = display.skins[0];
    }
    EXPECT_EQ(skins[328], "RabbitSkinwhite");
    EXPECT_EQ(skins[1560], "RabbitSkinBrown");
    EXPECT_EQ(skins[6302], "RabbitSkin");
    EXPECT_EQ(skins[28726], "RabbitSkin_Spring");

    const std::vector<CreatureDisplays::SkinSet_t> sets = CreatureDisplays::SkinSets(displays);
    std::vector<std::string> first;
    for (const CreatureDisplays::SkinSet_t& set : sets)
        first.push_back(set.skins[0]);
    EXPECT_EQ(first, (std::vector<std::string>{"RabbitSkinwhite", "RabbitSkinBrown", "RabbitSkin", "RabbitSkin_Spring"}));
    EXPECT_EQ(sets[0].displayIds.front(), 328u);
    EXPECT_EQ(CreatureDisplays::SkinPath("Creature\\Rabbit\\Rabbit.m2", sets[2].skins[0]),
              "Creature\\Rabbit\\RabbitSkin.blp");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RabbitDisplays,
                         testing::Values(Layouts_t{"Carried", false, ""}, Layouts_t{"CarriedForTheBuild", false, "3.3.5.12340"},
                                         Layouts_t{"DbdFolder", true, ""}, Layouts_t{"DbdFolderForTheBuild", true, "3.3.5.12340"}),
                         [](const testing::TestParamInfo<Layouts_t>& info) { return std::string(info.param.what); });

// The sequence list of an M2 file (version 264): its ids and variation indices.
std::vector<CAnimationNames::Sequence_t> Sequences(const std::string& m2)
{
    std::vector<CAnimationNames::Sequence_t> sequences;
    auto u32 = [&](size_t at) {
        uint32_t value = 0;
        if (at + 4 <= m2.size())
            std::memcpy(&value, m2.data() + at, 4);
        return value;
    };
    auto u16 = [&](size_t at) {
        uint16_t value = 0;
        if (at + 2 <= m2.size())
            std::memcpy(&value, m2.data() + at, 2);
        return value;
    };
    const uint32_t count = u32(0x1C), offset = u32(0x20);
    const size_t recordSize = 64;
    for (uint32_t i = 0; i < count && offset + (i + 1) * recordSize <= m2.size(); ++i)
        sequences.push_back({u16(offset + i * recordSize), u16(offset + i * recordSize + 2)});
    return sequences;
}

TEST(RealCreatureTables, TheRabbitsSequencesAreNamedFromAnimationData)
{
    REQUIRE_REAL_TABLES();
    const std::string m2 = ReadFileBytes(std::string(VELLUM_REALDATA_DIR) + "/m2/Rabbit.m2");
    ASSERT_EQ(m2.compare(0, 4, "MD20"), 0);
    const auto sequences = Sequences(m2);
    const std::vector<std::string> expected{"Walk", "Run", "Stand", "CombatWound", "Death", "Stand 2", "Stand 3"};

    CAnimationNames fromTable;
    std::string error;
    ASSERT_EQ(fromTable.Load(RealTables(), {}, error), 0) << error;
    EXPECT_EQ(fromTable.From(), CAnimationNames::AN_TABLE);
    EXPECT_EQ(fromTable.Names(sequences), expected);

    CAnimationNames standard;
    EXPECT_EQ(standard.Names(sequences), expected);
}

} // namespace
