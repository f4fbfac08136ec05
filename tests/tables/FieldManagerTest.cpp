#include <gtest/gtest.h>

#include "DbcFixtures.h"
#include "Field.h"
#include "MPQDBCFieldManager.h"
#include "RealData.h"
#include "TempDir.h"

namespace {

class FieldManagerTest : public ::testing::Test {
protected:
    int LoadText(const std::string& xml)
    {
        const std::string path = dir.Write("defs" + std::to_string(++files) + ".xml", xml);
        return manager.Load(path, false);
    }
    const DBCField::CField* FieldAt(const std::string& table, int position)
    {
        const DBCField::FieldMap* fields = manager.Find(table);
        if (!fields)
            return nullptr;
        auto found = fields->find(position);
        return found == fields->end() ? nullptr : found->second;
    }
    CTempDir dir;
    int files = 0;
    CMPQDBCFieldManager manager;
};

TEST_F(FieldManagerTest, ReadsTablesNotesAndFields)
{
    ASSERT_EQ(LoadText("<DBCFile><Table name=\"A.dbc\"><Note>About A</Note><Fields>"
                       "<Field position=\"0\" type=\"integer\">ID</Field>"
                       "<Field position=\"2\" type=\"string\" size=\"8\">Name</Field>"
                       "<Field position=\"1\" type=\"amount\" skipbyte=\"12\">Count</Field>"
                       "</Fields></Table></DBCFile>"),
              0);
    bool enabled = false;
    std::string note;
    const DBCField::FieldMap* fields = manager.Find("A.dbc", enabled, note);
    ASSERT_TRUE(fields);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(note, "About A");
    ASSERT_EQ(fields->size(), 3u);
    EXPECT_EQ(fields->at(0)->info.title, "ID");
    EXPECT_EQ(fields->at(2)->info.typeName, "string");
    EXPECT_EQ(fields->at(2)->info.size, 4);
    EXPECT_EQ(fields->at(1)->info.skipByte, 12);
    EXPECT_EQ(fields->at(1)->fieldType, DBCField::FT_AMOUNT);
}

TEST_F(FieldManagerTest, TableNamesAreCaseSensitive)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"Spell.dbc", "", {{0, "integer", "ID"}}}})), 0);
    EXPECT_TRUE(manager.Find("Spell.dbc"));
    EXPECT_FALSE(manager.Find("spell.dbc"));
    EXPECT_FALSE(manager.Find("Spell.DBC"));
}

TEST_F(FieldManagerTest, LaterFileReplacesATableWholeAndResetsItsFlag)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml(
                  {{"T.dbc", "first", {{0, "integer", "A"}, {1, "integer", "B"}}}, {"U.dbc", "", {{0, "float", "U"}}}})),
              0);
    ASSERT_EQ(manager.SetEnabled("T.dbc", false), 0);
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"T.dbc", "", {{5, "byte", "Z"}}}})), 0);

    bool enabled = false;
    std::string note;
    const DBCField::FieldMap* fields = manager.Find("T.dbc", enabled, note);
    ASSERT_TRUE(fields);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(note, "[NONE]");
    ASSERT_EQ(fields->size(), 1u);   // not merged field by field
    EXPECT_EQ(fields->at(5)->info.title, "Z");
    EXPECT_TRUE(manager.Find("U.dbc"));   // other tables stay
}

TEST_F(FieldManagerTest, LaterNameInTheSameFileReplacesTheEarlier)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml(
                  {{"T.dbc", "", {{0, "integer", "A"}, {1, "integer", "B"}}}, {"T.dbc", "", {{2, "integer", "C"}}}})),
              0);
    ASSERT_TRUE(manager.Find("T.dbc"));
    EXPECT_EQ(manager.Find("T.dbc")->size(), 1u);
    EXPECT_TRUE(FieldAt("T.dbc", 2));
}

TEST_F(FieldManagerTest, LaterFieldAtAPositionWins)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"T.dbc", "", {{1, "integer", "First"}, {1, "float", "Second"}}}})),
              0);
    const DBCField::CField* field = FieldAt("T.dbc", 1);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->info.title, "Second");
    EXPECT_EQ(field->fieldType, DBCField::FT_FLOAT);
}

TEST_F(FieldManagerTest, DropsFieldsWithoutUsablePositionOrType)
{
    ASSERT_EQ(LoadText("<DBCFile><Table name=\"T.dbc\"><Fields>"
                       "<Field type=\"integer\">NoPosition</Field>"
                       "<Field position=\"-1\" type=\"integer\">MinusOne</Field>"
                       "<Field position=\"1\">NoType</Field>"
                       "<Field position=\"2\" type=\"Integer\">Capital</Field>"
                       "<Field position=\"3\" type=\"\">Empty</Field>"
                       "<Field position=\"4\" type=\"byte\">Kept</Field>"
                       "</Fields></Table></DBCFile>"),
              0);
    const DBCField::FieldMap* fields = manager.Find("T.dbc");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 1u);
    EXPECT_EQ(fields->at(4)->info.title, "Kept");
}

struct PositionCase {
    const char* label;
    const char* attribute;
    int position;
    const char* title;
};

class UndefTitles : public ::testing::TestWithParam<PositionCase> {};

TEST_P(UndefTitles, PositionTextGivesNumberAndTitle)
{
    CTempDir dir;
    CMPQDBCFieldManager manager;
    const std::string xml = std::string("<DBCFile><Table name=\"T.dbc\"><Fields><Field position=\"") +
                            GetParam().attribute + "\" type=\"integer\"/></Fields></Table></DBCFile>";
    ASSERT_EQ(manager.Load(dir.Write("d.xml", xml), false), 0);
    const DBCField::FieldMap* fields = manager.Find("T.dbc");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 1u);
    EXPECT_EQ(fields->begin()->first, GetParam().position);
    EXPECT_EQ(fields->begin()->second->info.title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Positions, UndefTitles,
                         ::testing::Values(PositionCase{"plain", "7", 7, "Undef_7"},
                                           PositionCase{"leading_zero", "07", 7, "Undef_07"},
                                           PositionCase{"space_and_sign", " +3", 3, "Undef_ +3"},
                                           PositionCase{"trailing_text", "12abc", 12, "Undef_12abc"},
                                           PositionCase{"no_digit", "x", 0, "Undef_x"},
                                           PositionCase{"negative", "-4", -4, "Undef_-4"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FieldManagerTest, NoteAndFieldsAreOptional)
{
    ASSERT_EQ(LoadText("<DBCFile><Table name=\"A.dbc\"/><Table name=\"B.dbc\"><Note></Note><Fields/></Table>"
                       "<Table><Fields><Field position=\"0\" type=\"integer\"/></Fields></Table>"
                       "<Table name=\"\"/></DBCFile>"),
              0);
    bool enabled;
    std::string note;
    for (const char* name : {"A.dbc", "B.dbc"}) {
        const DBCField::FieldMap* fields = manager.Find(name, enabled, note);
        ASSERT_TRUE(fields) << name;
        EXPECT_TRUE(fields->empty());
        EXPECT_EQ(note, "[NONE]");
    }
    EXPECT_EQ(manager.Tables().size(), 2u);   // the nameless tables were skipped
}

TEST_F(FieldManagerTest, FieldsAfterTheFirstFieldElementCountWhateverTheirName)
{
    ASSERT_EQ(LoadText("<DBCFile><Table name=\"T.dbc\"><Fields>"
                       "<Other position=\"0\" type=\"integer\">Before</Other>"
                       "<Field position=\"1\" type=\"integer\">First</Field>"
                       "<Other position=\"2\" type=\"integer\">After</Other>"
                       "</Fields></Table></DBCFile>"),
              0);
    EXPECT_FALSE(FieldAt("T.dbc", 0));
    EXPECT_TRUE(FieldAt("T.dbc", 1));
    EXPECT_TRUE(FieldAt("T.dbc", 2));
}

struct RejectCase {
    const char* label;
    const char* xml;   // null: no file at all
};

class RejectedFiles : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedFiles, ChangeNothing)
{
    CTempDir dir;
    CMPQDBCFieldManager manager;
    ASSERT_EQ(manager.Load(dir.Write("good.xml", DbcFixtures::DefinitionXml({{"T.dbc", "", {{0, "integer", "A"}}}})),
                           false),
              0);
    const std::string path = GetParam().xml ? dir.Write("bad.xml", GetParam().xml) : dir / "missing.xml";
    EXPECT_EQ(manager.Load(path, false), -1);
    ASSERT_EQ(manager.Tables().size(), 1u);
    ASSERT_TRUE(manager.Find("T.dbc"));
    EXPECT_EQ(manager.Find("T.dbc")->at(0)->info.title, "A");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RejectedFiles,
    ::testing::Values(RejectCase{"missing", nullptr},
                      RejectCase{"wrong_root", "<Definitions><Table name=\"T.dbc\"/></Definitions>"},
                      RejectCase{"root_case", "<dbcfile><Table name=\"T.dbc\"/></dbcfile>"},
                      RejectCase{"broken_xml", "<DBCFile><Table name=\"T.dbc\">"},
                      RejectCase{"empty", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FieldManagerTest, SwitchedOffTablesAreFoundOnlyByTheDialogLookup)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"T.dbc", "n", {{0, "integer", "A"}}}})), 0);
    EXPECT_EQ(manager.SetEnabled("T.dbc", false), 0);
    EXPECT_FALSE(manager.Find("T.dbc"));
    bool enabled = true;
    std::string note;
    EXPECT_TRUE(manager.Find("T.dbc", enabled, note));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(manager.SetEnabled("Nope.dbc", true), -1);
    EXPECT_FALSE(manager.Find("Nope.dbc", enabled, note));
    EXPECT_EQ(manager.SetEnabled("T.dbc", true), 0);
    EXPECT_TRUE(manager.Find("T.dbc"));
}

TEST_F(FieldManagerTest, TablesComeInByteOrderAndClearEmptiesThem)
{
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"b.dbc", "", {}}, {"B.dbc", "", {}}, {"a.wdb", "", {}}})), 0);
    std::vector<std::string> names;
    for (const auto& table : manager.Tables())
        names.push_back(table.first);
    EXPECT_EQ(names, (std::vector<std::string>{"B.dbc", "a.wdb", "b.dbc"}));
    manager.Clear();
    EXPECT_TRUE(manager.Tables().empty());
    ASSERT_EQ(LoadText(DbcFixtures::DefinitionXml({{"x.dbc", "", {}}})), 0);
    const std::string second = dir.Write("only.xml", DbcFixtures::DefinitionXml({{"y.dbc", "", {}}}));
    ASSERT_EQ(manager.Load(second, true), 0);   // clearFirst
    EXPECT_FALSE(manager.Find("x.dbc"));
    EXPECT_TRUE(manager.Find("y.dbc"));
}

TEST_F(FieldManagerTest, TheWdbxEditorsSchemaLoadsItsDbcTablesAndItsCaches)
{
    VELLUM_REQUIRE_REALDATA();
    // Told apart by its root element, Definition.
    EXPECT_EQ(manager.Load(VELLUM_REALDATA_DIR "/dbc/defs/WDBXEditor_WotLK_3.3.5_12340.xml", false), 0);
    ASSERT_NE(manager.Find("Map.dbc"), nullptr);
    EXPECT_EQ(manager.Find("Map.dbc")->at(1)->info.title, "Directory");
    EXPECT_EQ(manager.Load(VELLUM_REALDATA_DIR "/wdb/WDBXEditor_WDB.xml", false), 0);
    const DBCField::FieldMap* cache = manager.Find("creaturecache.wdb");
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->at(0)->info.title, "Entry");
    EXPECT_EQ(cache->at(1)->info.title, "Length");
    EXPECT_EQ(cache->at(2)->fieldType, DBCField::FT_CSTRING);
    EXPECT_NE(manager.Find("Map.dbc"), nullptr);   // added to, not replaced
}

} // namespace
