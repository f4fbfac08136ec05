// CModelObject: archive discovery, loading, export and the texture search
// over all archives, with a converter double that copies the texture bytes.
#include "ModelObject.h"
#include "ModelTestSupport.h"
#include "MpqRawWriter.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include "RealData.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

const char* const ModelName = "Creature\\Bear\\Bear.m2";
const char* const SkinName = "Creature\\Bear\\Bear00.skin";

M2Fixtures::Model_t BearModel(const std::vector<std::string>& textures)
{
    M2Fixtures::Model_t model = M2Fixtures::Cube("Bear", "unused", "unused");
    model.textures.clear();
    for (const std::string& name : textures)
        model.textures.push_back({0, 0, name});
    return model;
}

Entries ModelEntries(const M2Fixtures::Model_t& model)
{
    return {{ModelName, M2Fixtures::ModelBytes(model)}, {SkinName, M2Fixtures::SkinBytes(M2Fixtures::CubeSkin())}};
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The archives in the order the platform lists them, depth first: what the
// discovery must produce. Directory links are not followed.
void ListArchives(const fs::path& dir, std::vector<std::string>& out)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (fs::is_directory(entry.symlink_status()))
            ListArchives(entry.path(), out);
        else if (entry.is_regular_file() && entry.path().filename().string().find(".MPQ") != std::string::npos)
            out.push_back(entry.path().string());
    }
}

class ModelObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConverterCalls().clear();
        fs::create_directories(data);
        fs::create_directories(out);
    }

    // Fills an archive file that already exists without touching its
    // directory entry, so the listing order stays as it was measured.
    void FillArchive(const std::string& path, const Entries& entries)
    {
        const std::string built = WriteArchive(dir / "build.tmp", entries);
        const std::string bytes = ReadFileBytes(built);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        fs::remove(built);
    }

    void Touch(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary).put('\0');
    }

    // Which archive's bytes each texture file holds, by file name.
    std::string Content(const std::string& file) { return ReadFileBytes(out + "/" + file); }

    CTempDir dir;
    const std::string data = dir / "Data";
    const std::string out = dir / "out";
    const std::string modelArchive = dir / "model.MPQ";
};

TEST_F(ModelObjectTest, InitFailsOnlyForADirectoryThatCannotBeListed)
{
    CModelObject model;
    EXPECT_EQ(0, model.Init(Wide(data), true));
    EXPECT_EQ(-1, model.Init(Wide(dir / "missing"), true));
    Touch(dir / "plain");
    EXPECT_EQ(-1, model.Init(Wide(dir / "plain"), true));
}

// Texture k lies in archives k and later of the expected order; each found
// texture moves its archive to the front, so texture k comes from archive
// k exactly when the discovery order is the expected one. Files that are no
// candidates hold every texture and would win wherever they came in.
TEST_F(ModelObjectTest, DiscoveryIsDepthFirstInListingOrderAndTakesOnlyDotMPQNames)
{
    for (const char* name : {"a.MPQ", "sub/b.MPQ", "sub/deeper/e.MPQ", "c.MPQ", ".hidden/d.MPQ", "x.MPQ.bak",
                             "upper.MPQ.part"})
        Touch(data + "/" + name);
    for (const char* name : {"x.mpq", "notes.txt", "MPQ", "sub/y.Mpq"})
        Touch(data + "/" + name);
    fs::create_directories(data + "/empty");
    std::vector<std::string> expected;
    ListArchives(data, expected);
    ASSERT_EQ(7u, expected.size());

    std::vector<std::string> textures;
    for (size_t k = 0; k < expected.size(); ++k)
        textures.push_back("Tex\\T" + std::to_string(k) + ".blp");
    for (size_t i = 0; i < expected.size(); ++i) {
        Entries entries;
        for (size_t k = 0; k <= i; ++k)
            entries.push_back({textures[k], Bytes(expected[i])});
        FillArchive(expected[i], entries);
    }
    Entries everything;
    for (const std::string& texture : textures)
        everything.push_back({texture, Bytes("not an archive of the list")});
    for (const char* name : {"x.mpq", "notes.txt", "MPQ", "sub/y.Mpq"})
        FillArchive(data + "/" + name, everything);
    WriteArchive(modelArchive, ModelEntries(BearModel(textures)));

    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(expected[k], Content("T" + std::to_string(k) + ".blp.PNG")) << k;
}

// Every model opened listed the whole folder again; now a scan is kept while
// no folder of it changes. Shown by an archive added behind the scan's back
// (its folder's time set back): the kept scan does not know it until a
// folder changes.
TEST_F(ModelObjectTest, AFolderScanIsKeptWhileNoFolderOfItChanges)
{
    WriteArchive(data + "/a.MPQ", {{"Tex\\Other.blp", Bytes("a")}});
    fs::create_directories(data + "/sub");
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(data, past);
    fs::last_write_time(data + "/sub", past);
    WriteArchive(modelArchive, ModelEntries(BearModel({"Tex\\Skin.blp"})));

    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    WriteArchive(data + "/sub/late.MPQ", {{"Tex\\Skin.blp", Bytes("late")}});
    fs::last_write_time(data + "/sub", past);
    auto exportsTheSkin = [&] {
        fs::remove(out + "/Skin.blp.PNG");
        EXPECT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
        EXPECT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
        return fs::exists(out + "/Skin.blp.PNG");
    };
    ASSERT_EQ(0, model.Init(Wide(data), true));
    EXPECT_FALSE(exportsTheSkin());

    fs::last_write_time(data + "/sub", past + std::chrono::seconds(1));
    ASSERT_EQ(0, model.Init(Wide(data), true));
    EXPECT_TRUE(exportsTheSkin());
}

// Every archive found was checked entry by entry when it opened: one damaged
// entry anywhere kept its textures out of every export.
TEST_F(ModelObjectTest, AnArchiveWithADamagedEntryStillGivesItsTextures)
{
    CMpqRawWriter writer;
    writer.Add("Tex\\Skin.blp", "skin");
    CMpqRawWriter::Entry_t damaged;
    damaged.name = "Tex\\Damaged.blp";
    damaged.data.assign(64, 'd');
    damaged.declaredSize = 7;
    damaged.flags = 0x81000000u;   // stored as one unit, more than its size
    writer.Add(damaged);
    ASSERT_TRUE(writer.Write(data + "/textures.MPQ"));
    WriteArchive(modelArchive, ModelEntries(BearModel({"Tex\\Skin.blp", "Tex\\Damaged.blp"})));

    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_EQ("skin", Content("Skin.blp.PNG"));
    EXPECT_FALSE(fs::exists(out + "/Damaged.blp.PNG"));
}

TEST_F(ModelObjectTest, DirectoryLinksAreNotFollowed)
{
    const std::string elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    WriteArchive(elsewhere + "/linked.MPQ", {{"Tex\\Skin.blp", Bytes("linked")}});
    fs::create_directory_symlink(elsewhere, data + "/link");
    fs::create_directory_symlink(data, data + "/loop");
    WriteArchive(modelArchive, ModelEntries(BearModel({"Tex\\Skin.blp"})));
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_FALSE(fs::exists(out + "/Skin.blp.PNG"));
}

TEST_F(ModelObjectTest, TextureInAnotherArchiveIsFoundOnlyWhenAllAreSearched)
{
    WriteArchive(data + "/textures.MPQ", {{"Creature\\Bear\\BearSkin.blp", Bytes("from textures")}});
    WriteArchive(modelArchive, ModelEntries(BearModel({"Creature\\Bear\\BearSkin.blp"})));
    for (bool searchAll : {false, true}) {
        SCOPED_TRACE(searchAll);
        fs::remove(out + "/BearSkin.blp.PNG");
        CModelObject model;
        ASSERT_EQ(0, model.Init(Wide(data), searchAll));
        ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
        ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
        EXPECT_EQ(searchAll, fs::exists(out + "/BearSkin.blp.PNG"));
    }
}

TEST_F(ModelObjectTest, ModelArchiveComesFirstForEveryTexture)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Both.blp"}));
    entries.push_back({"Tex\\Both.blp", Bytes("model archive")});
    WriteArchive(modelArchive, entries);
    WriteArchive(data + "/other.MPQ", {{"Tex\\Both.blp", Bytes("other archive")}});
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_EQ("model archive", Content("Both.blp.PNG"));
}

// Found in the third archive, that archive swaps places with the first: the
// next texture tries it first, and the former first is now third.
TEST_F(ModelObjectTest, ArchiveThatYieldedATextureSwapsWithTheFirst)
{
    for (const char* name : {"one.MPQ", "two.MPQ", "three.MPQ"})
        Touch(data + "/" + name);
    std::vector<std::string> order;
    ListArchives(data, order);
    ASSERT_EQ(3u, order.size());
    FillArchive(order[0], {{"Tex\\B.blp", Bytes("first")}, {"Tex\\C.blp", Bytes("first")}});
    FillArchive(order[1], {{"Tex\\C.blp", Bytes("second")}});
    FillArchive(order[2], {{"Tex\\A.blp", Bytes("third")}, {"Tex\\B.blp", Bytes("third")}});
    WriteArchive(modelArchive, ModelEntries(BearModel({"Tex\\A.blp", "Tex\\B.blp", "Tex\\C.blp"})));

    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_EQ("third", Content("A.blp.PNG"));
    EXPECT_EQ("third", Content("B.blp.PNG"));
    EXPECT_EQ("second", Content("C.blp.PNG"));

    // Init starts a fresh list in listing order.
    ASSERT_EQ(0, model.Init(Wide(data), true));
    fs::remove_all(out);
    fs::create_directories(out);
    WriteArchive(modelArchive, ModelEntries(BearModel({"Tex\\B.blp"})));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_EQ("first", Content("B.blp.PNG"));
}

// What a renderer reads: the stored bytes, found as the export finds them
// (the model's archive first, then the others when all are searched).
TEST_F(ModelObjectTest, ReadTextureFindsTheStoredBytesWhereTheExportWould)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Both.blp", "Tex\\Far.blp"}));
    entries.push_back({"Tex\\Both.blp", Bytes("model archive")});
    WriteArchive(modelArchive, entries);
    WriteArchive(data + "/other.MPQ", {{"Tex\\Both.blp", Bytes("other archive")}, {"Tex\\Far.blp", Bytes("far")}});
    for (bool searchAll : {false, true}) {
        SCOPED_TRACE(searchAll);
        CModelObject model;
        ASSERT_EQ(0, model.Init(Wide(data), searchAll));
        ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
        std::vector<unsigned char> bytes;
        ASSERT_EQ(0, model.ReadTexture("Tex\\Both.blp", bytes));
        EXPECT_EQ(Bytes("model archive"), bytes);
        EXPECT_EQ(searchAll ? 0 : -1, model.ReadTexture("Tex\\Far.blp", bytes));
        EXPECT_EQ(searchAll ? Bytes("far") : std::vector<unsigned char>(), bytes);
        EXPECT_EQ(-1, model.ReadTexture("Tex\\Nowhere.blp", bytes));
        EXPECT_TRUE(bytes.empty());
    }
    // Nothing read is converted or written.
    EXPECT_TRUE(ConverterCalls().empty());
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(ModelObjectTest, RejectedTextureLeavesNoFileAndTheExportSucceeds)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Bad.blp", "Tex\\Good.blp"}));
    entries.push_back({"Tex\\Bad.blp", Bytes(std::string(RejectedTexture) + "rest")});
    entries.push_back({"Tex\\Good.blp", Bytes("good")});
    WriteArchive(modelArchive, entries);
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    EXPECT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_FALSE(fs::exists(out + "/Bad.blp.PNG"));
    EXPECT_EQ("good", Content("Good.blp.PNG"));
}

// Every PNG lands in the folder of the .x file under the name the .x file
// gives it; names from the model cannot lead anywhere else, and textures
// without a usable name are not extracted at all. A stored name counts
// whatever the texture's type and flags.
TEST_F(ModelObjectTest, TexturesAreWrittenBesideTheXFileUnderTheirReferencedNames)
{
    const std::vector<std::string> names = {"Creature\\Bear\\BearSkin.blp", "..\\..\\Escape.blp", "/tmp/Rooted.blp",
                                            "Creature\\Bear\\", "..", "Tex\\Quo\"te.blp"};
    M2Fixtures::Model_t bear = BearModel(names);
    bear.textures.push_back({11, 1, "Flagged.blp"});
    bear.textures.push_back({11, 0, ""});
    Entries entries = ModelEntries(bear);
    for (const std::string& name : names)
        entries.push_back({name, Bytes("bytes of " + name)});
    entries.push_back({"Flagged.blp", Bytes("flagged")});
    WriteArchive(modelArchive, entries);

    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));

    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    const std::vector<std::string> expected = {"BearSkin.blp.PNG", "Escape.blp.PNG", "Flagged.blp.PNG",
                                               "Rooted.blp.PNG", "bear.x"};
    EXPECT_EQ(expected, written);
    EXPECT_EQ("bytes of ..\\..\\Escape.blp", Content("Escape.blp.PNG"));
    ASSERT_EQ(4u, ConverterCalls().size());
    const std::string x = Content("bear.x");
    for (const char* reference : {"\"BearSkin.blp.PNG\";", "\"Escape.blp.PNG\";", "\"Rooted.blp.PNG\";",
                                  "\"Flagged.blp.PNG\";"})
        EXPECT_NE(std::string::npos, x.find(reference)) << reference;
    EXPECT_EQ(std::string::npos, x.find("te.blp")) << "a quoted name is no reference";
}

TEST_F(ModelObjectTest, BareXFileNameWritesIntoTheWorkingDirectory)
{
    Entries entries = ModelEntries(BearModel({"Creature\\Bear\\BearSkin.blp"}));
    entries.push_back({"Creature\\Bear\\BearSkin.blp", Bytes("skin")});
    WriteArchive(modelArchive, entries);
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));

    const fs::path previous = fs::current_path();
    fs::current_path(out);
    const int result = model.ToXFile(L"bear.x");
    // A backslash is no separator here: the whole name is one file.
    const int second = model.ToXFile(L"sub\\bear.x");
    fs::current_path(previous);
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, second);
    EXPECT_TRUE(fs::exists(out + "/bear.x"));
    EXPECT_TRUE(fs::exists(out + "/sub\\bear.x"));
    EXPECT_EQ("skin", Content("BearSkin.blp.PNG"));
}

// Wide paths reach the platform in its multibyte encoding (UTF-8), not cut
// to 8 bits per character.
TEST_F(ModelObjectTest, WidePathsAreWrittenInUTF8)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Skin.blp"}));
    entries.push_back({"Tex\\Skin.blp", Bytes("skin")});
    WriteArchive(modelArchive, entries);
    const std::string folder = out + "/M\xC3\xBCller/\xD0\x96\xD1\x83\xD0\xBA";   // Müller/Жук
    fs::create_directories(folder);
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    const std::wstring wide = Wide(out) + L"/M\u00FCller/\u0416\u0443\u043A/bear.x";
    ASSERT_EQ(0, model.ToXFile(wide));
    EXPECT_NE(std::string::npos, ReadFileBytes(folder + "/bear.x").find("Frame Frame0_0"));
    EXPECT_EQ("skin", ReadFileBytes(folder + "/Skin.blp.PNG"));
    // A lone surrogate has no encoding: a failure, and nothing is written.
    EXPECT_EQ(-1, model.ToXFile(Wide(out) + std::wstring(1, static_cast<wchar_t>(0xD800)) + L".x"));
}

TEST_F(ModelObjectTest, UnwritableXFileFailsAndExtractsNothing)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Skin.blp"}));
    entries.push_back({"Tex\\Skin.blp", Bytes("skin")});
    WriteArchive(modelArchive, entries);
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));
    EXPECT_EQ(-1, model.ToXFile(Wide(out + "/missing/bear.x")));
    EXPECT_TRUE(ConverterCalls().empty());
}

TEST_F(ModelObjectTest, LoadModelFailures)
{
    M2Fixtures::Model_t other = BearModel({});
    other.vertices.resize(2);
    Entries entries = ModelEntries(BearModel({}));
    entries.push_back({"Creature\\Wolf\\Wolf.m2", M2Fixtures::ModelBytes(other)});   // no skin
    WriteArchive(modelArchive, entries);
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide(ModelName)));

    struct Case_t {
        const char* what;
        std::string archive;
        std::string name;
        bool newModel;   // whether the next export holds the new model
    } cases[] = {
        {"no dot in the name", modelArchive, "Creature\\Bear\\Bear", false},
        {"missing archive", dir / "none.MPQ", ModelName, false},
        {"missing model", modelArchive, "Creature\\Bear\\Fox.m2", false},
        // The new model was read: nothing stays loaded, and no empty file is written.
        {"missing skin", modelArchive, "Creature\\Wolf\\Wolf.m2", true},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(-1, model.LoadModel(Wide(c.archive), Wide(c.name)));
        EXPECT_FALSE(model.LoadError().empty());
        if (c.newModel) {
            EXPECT_EQ(-1, model.ToXFile(Wide(out + "/nothing.x")));
            EXPECT_FALSE(fs::exists(out + "/nothing.x"));
            continue;
        }
        ASSERT_EQ(0, model.ToXFile(Wide(out + "/after.x")));
        const std::string x = Content("after.x");
        EXPECT_NE(std::string::npos, x.find("Frame Frame0_1 {")) << "the previous skin is kept";
        EXPECT_NE(std::string::npos, x.find("    16;\n    1;-1;-1;,")) << "the previous model is kept";
    }
}

// A file without a triangle is refused by the readers (assimp: "No root
// node"), so none is written: before any model, or for a model without one.
TEST_F(ModelObjectTest, ExportWithoutATriangleIsRefused)
{
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    for (const char* name : {"/empty.x", "/empty.glb", "/empty.obj"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(-1, model.ToFile(Wide(out + name)));
        EXPECT_EQ("the model has no triangles", model.LastExport().error);
        EXPECT_FALSE(fs::exists(out + name));
    }
}

TEST_F(ModelObjectTest, CopyIsIndependent)
{
    Entries entries = ModelEntries(BearModel({"Tex\\Skin.blp"}));
    M2Fixtures::Model_t wolf = BearModel({});
    wolf.vertices.resize(2);
    entries.push_back({"Creature\\Wolf\\Wolf.m2", M2Fixtures::ModelBytes(wolf)});
    entries.push_back({"Creature\\Wolf\\Wolf00.skin", M2Fixtures::SkinBytes(M2Fixtures::Skin_t())});
    WriteArchive(modelArchive, entries);
    CModelObject original;
    ASSERT_EQ(0, original.Init(Wide(data), true));
    ASSERT_EQ(0, original.LoadModel(Wide(modelArchive), Wide(ModelName)));
    CModelObject copy(original);
    CModelObject assigned;
    assigned = original;
    ASSERT_EQ(0, original.LoadModel(Wide(modelArchive), Wide("Creature\\Wolf\\Wolf.m2")));
    for (CModelObject* model : {&copy, &assigned}) {
        ASSERT_EQ(0, model->ToXFile(Wide(out + "/copy.x")));
        EXPECT_NE(std::string::npos, Content("copy.x").find("\"Skin.blp.PNG\";"));
    }
    EXPECT_EQ(-1, original.ToXFile(Wide(out + "/wolf.x"))) << "the wolf's skin has no triangle";
    EXPECT_FALSE(fs::exists(out + "/wolf.x"));
}

TEST_F(ModelObjectTest, RealModelsExportAndAModelWithoutItsFirstSkinFails)
{
    VELLUM_REQUIRE_REALDATA();
    WriteArchive(modelArchive, {{"World\\Tank\\tank.m2", ReadRealFile("m2/tank.m2")},
                                {"World\\Tank\\tank00.skin", ReadRealFile("m2/tank00.skin")},
                                {"Creature\\Penguin\\creature.m2", ReadRealFile("m2/creature.m2")},
                                {"Creature\\Penguin\\creature01.skin", ReadRealFile("m2/creature01.skin")}});
    CModelObject model;
    ASSERT_EQ(0, model.Init(Wide(data), true));
    ASSERT_EQ(0, model.LoadModel(Wide(modelArchive), Wide("World\\Tank\\tank.m2")));
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/tank.x")));
    const std::string x = Content("tank.x");
    EXPECT_NE(std::string::npos, x.find("\"IRONFORGESTEAMTANK01.BLP.PNG\";"));
    EXPECT_NE(std::string::npos, x.find("Material Material3 {"));
    EXPECT_EQ(3u, Count(x, "\nFrame Frame"));
    EXPECT_EQ(-1, model.LoadModel(Wide(modelArchive), Wide("Creature\\Penguin\\creature.m2")));
}

} // namespace

namespace {

// A data folder's order: the model, its skin and each texture come from the
// last archive holding them, a deletion marker hides one, and nothing is
// searched beyond the order or reordered.
TEST_F(ModelObjectTest, ArchiveOrderReadsEachNameFromTheLastArchiveHoldingIt)
{
    const std::string base = data + "/common.MPQ", patch = data + "/patch.MPQ", patch2 = data + "/patch-2.MPQ";
    Entries baseEntries = ModelEntries(BearModel({"Tex\\Unused.blp"}));
    for (const char* texture : {"Tex\\A.blp", "Tex\\B.blp", "Tex\\Gone.blp"})
        baseEntries.push_back({texture, Bytes("base")});
    WriteArchive(base, baseEntries);
    const M2Fixtures::Model_t patched = BearModel({"Tex\\A.blp", "Tex\\B.blp", "Tex\\Gone.blp"});
    WriteArchive(patch, {{ModelName, M2Fixtures::ModelBytes(patched)}, {"Tex\\B.blp", Bytes("patch")}});
    CMpqRawWriter markers;
    CMpqRawWriter::Entry_t gone;
    gone.name = "Tex\\Gone.blp";
    gone.flags = 0x82000000u;   // exists, deletion marker
    markers.Add(gone);
    ASSERT_TRUE(markers.Write(patch2));
    WriteArchive(dir / "outside.MPQ", {{"Tex\\Gone.blp", Bytes("outside the order")}});

    CModelObject model;
    ASSERT_EQ(0, model.InitOrdered({Wide(base), Wide(patch), Wide(patch2)}));
    ASSERT_EQ(0, model.LoadModel(Wide(dir / "outside.MPQ"), Wide(ModelName)));
    CModelObject::Rows_t header, skinHeader, textures;
    model.Describe(header, skinHeader, textures);
    EXPECT_EQ(textures.size(), 3u);   // the patch's model, with the base's skin
    ASSERT_EQ(0, model.ToXFile(Wide(out + "/bear.x")));
    EXPECT_EQ("base", Content("A.blp.PNG"));
    EXPECT_EQ("patch", Content("B.blp.PNG"));
    EXPECT_FALSE(fs::exists(out + "/Gone.blp.PNG"));
    EXPECT_EQ(1u, model.LastExport().texturesMissing);

    std::vector<unsigned char> bytes;
    EXPECT_EQ(0, model.ReadTexture("tex/b.BLP", bytes));
    EXPECT_EQ(Bytes("patch"), bytes);
    EXPECT_EQ(-1, model.InitOrdered({}));
}

} // namespace
