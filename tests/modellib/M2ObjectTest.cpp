// The model parser: header, name, tables at their offsets, texture names,
// damaged files and loading from an archive.
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"
#include "SkinObject.h"
#include "XFileObject.h"

#include <functional>

#include <gtest/gtest.h>
#include "RealData.h"

namespace {

// Notes every position a parser asks for.
class CSeekRecorder : public CModelReader {
public:
    explicit CSeekRecorder(std::vector<unsigned char> bytes) : inner(std::move(bytes)) {}
    // The position is noted before the inner reader decides, so a refused one is recorded as well.
    int Seek(uint32_t offset) override
    {
        seeks.push_back(offset);
        return inner.Seek(offset);
    }
    int GetSize(uint32_t& size) override { return inner.GetSize(size); }
    int Read(void* buffer, uint32_t length) override { return inner.Read(buffer, length); }
    using CModelReader::Read;

    std::vector<uint32_t> seeks;

private:
    CMemoryReader inner;
};

// The reader is gone when this returns, so the tests rely on the model itself holding all it
// needs. EXPECT, because a fatal assertion cannot be used in a function that returns a value.
CM2Object Parse(const std::vector<unsigned char>& bytes)
{
    CM2Object m2;
    CMemoryReader in(bytes);
    EXPECT_EQ(0, m2.Read(in));
    return m2;
}

// The 4 in the last vertex's y lets a test see that the records are read at the right distance; a
// wrong record size would miss it.
M2Fixtures::Model_t SmallModel()
{
    M2Fixtures::Model_t model;
    model.name = "Bear";
    model.vertices.resize(3);
    model.vertices[2].position[1] = 4.0f;
    model.textures = {{0, 0, "Creature\\Bear\\BearSkin.blp"}};
    return model;
}

// Compares the parsed header with the raw bytes, where the vertex count and offset form a pair at
// 60 and 64. The last vertex and the texture name then show that the offsets are followed.
TEST(M2ObjectTest, HeaderGivesSignatureVersionAndPairs)
{
    const std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(SmallModel());
    const CM2Object m2 = Parse(bytes);
    const M2::Header_t& h = m2.Header();
    EXPECT_EQ('M', h.signature[0]);
    EXPECT_EQ('0', h.signature[3]);
    EXPECT_EQ(264u, h.version);
    EXPECT_EQ(3u, h.vertices.count);
    EXPECT_EQ(M2Fixtures::GetU32(bytes, 64), h.vertices.offset);
    EXPECT_EQ(1u, h.textures.count);
    EXPECT_EQ("Bear", m2.Name());
    ASSERT_EQ(3u, m2.Vertices().size());
    EXPECT_EQ(4.0f, m2.Vertices()[2].position.y);
    ASSERT_EQ(1u, m2.TextureFileNames().size());
    EXPECT_EQ("Creature\\Bear\\BearSkin.blp", m2.TextureFileNames()[0]);
}

// Byte 8 of the header starts the name's length. With 2 it is shorter than the four letters and
// with 400 far longer; both times the parser goes by the zero byte and gives Bear.
TEST(M2ObjectTest, NameEndsAtItsZeroByteWhateverItsLengthSays)
{
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(SmallModel());
    M2Fixtures::PutU32(bytes, 8, 2);   // length 2
    EXPECT_EQ("Bear", Parse(bytes).Name());
    M2Fixtures::PutU32(bytes, 8, 400);
    EXPECT_EQ("Bear", Parse(bytes).Name());
}

// Bytes 264 and 268 hold the count and offset of the lights. An empty result alone would not show
// whether the parser went to 0x7777, so the recorder lists the positions it asked for.
TEST(M2ObjectTest, TableWithCountZeroIsNotLookedAt)
{
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(SmallModel());
    M2Fixtures::PutU32(bytes, 264, 0);
    M2Fixtures::PutU32(bytes, 268, 0x7777);
    CSeekRecorder in(bytes);
    CM2Object m2;
    m2.Read(in);
    EXPECT_TRUE(m2.Lights().empty());
    for (uint32_t offset : in.seeks)
        EXPECT_NE(0x7777u, offset);
}

// Names stay with their textures: a texture that stores none (flags not 0)
// has an empty entry and takes no neighbour's name.
// A texture has a name when one is stored (a length above 1, inside the
// file), whatever its type and flags say.
TEST(M2ObjectTest, TextureNamesLineUpWithTheTextureTable)
{
    M2Fixtures::Model_t model;
    model.textures = {{0, 0, "first.blp"}, {11, 1, "second.blp"}, {11, 0, ""}, {0, 3, "fourth.blp"},
                      {0, 0, "fifth.blp"}};
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(model);
    const uint32_t table = M2Fixtures::GetU32(bytes, M2Fixtures::TexturePair + 4);
    // A texture record has 16 bytes with the name's offset at byte 12, so the fifth record's lies
    // at table + 76. It now equals the file size, the first position outside, and the name comes
    // out empty.
    M2Fixtures::PutU32(bytes, table + 4 * 16 + 12, static_cast<uint32_t>(bytes.size()));   // past the end
    const CM2Object m2 = Parse(bytes);
    ASSERT_EQ(5u, m2.Textures().size());
    EXPECT_EQ(1u, m2.Textures()[1].flags);
    EXPECT_EQ(11u, m2.Textures()[1].type);
    const std::vector<std::string> expected = {"first.blp", "second.blp", "", "fourth.blp", ""};
    EXPECT_EQ(expected, m2.TextureFileNames());
}

TEST(M2ObjectTest, FileShorterThanTheHeaderLoadsWithZeroesBeyondItsEnd)
{
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(SmallModel());
    // The vertex count in bytes 60 to 63 survives. Of the offset in bytes 64 to 67 two bytes are
    // left, and the field reads as zero rather than as half a number.
    bytes.resize(66);   // ends inside the offset of the vertex pair
    const CM2Object m2 = Parse(bytes);
    EXPECT_EQ(264u, m2.Header().version);
    EXPECT_EQ(3u, m2.Header().vertices.count);
    EXPECT_EQ(0u, m2.Header().vertices.offset);
    EXPECT_EQ(0u, m2.Header().textures.count);
    EXPECT_EQ(0u, m2.Header().particles.offset);
    EXPECT_TRUE(m2.Name().empty());
    EXPECT_TRUE(m2.Textures().empty());

    const CM2Object empty = Parse({});
    EXPECT_EQ(0u, empty.Header().version);
    EXPECT_TRUE(empty.Vertices().empty());
}

TEST(M2ObjectTest, DamagedCountsAndOffsetsReadOnlyWhatTheFileHolds)
{
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(SmallModel());
    M2Fixtures::PutU32(bytes, 60, 0xFFFFFFFF);     // vertices: far more than there are
    M2Fixtures::PutU32(bytes, 296, 0x10000000);    // particles at an offset past the end
    M2Fixtures::PutU32(bytes, 300, 0xFFFFFF00);
    M2Fixtures::PutU32(bytes, 12, 0xFFFFFFF0);     // name past the end
    const CM2Object m2 = Parse(bytes);
    // Bytes after the three real vertices may be taken for more of them, so the size has only
    // bounds: at least 3, and at most the number of 48-byte records that fit in the whole file.
    EXPECT_GE(m2.Vertices().size(), 3u);
    EXPECT_LE(m2.Vertices().size(), bytes.size() / 48);
    EXPECT_TRUE(m2.Particles().empty());
    EXPECT_TRUE(m2.Name().empty());
}

// Many textures pointing at one long name without a zero byte may not
// multiply it beyond what the file holds.
TEST(M2ObjectTest, UnterminatedTextureNamesCannotMultiplyMemory)
{
    M2Fixtures::Model_t model;
    const uint32_t textures = 4000;
    std::vector<unsigned char> table(textures * 16, 0);
    model.rawTables.push_back({80, textures, table});
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(model);
    const uint32_t tableOffset = M2Fixtures::GetU32(bytes, 84);
    const uint32_t nameOffset = static_cast<uint32_t>(bytes.size());
    // One run of 20000 letters with no zero byte, to which all 4000 records will point. Kept in
    // full for each, the names would take 80 million bytes, from a file of a little over 84,000.
    bytes.resize(bytes.size() + 20000, 'x');
    for (uint32_t i = 0; i < textures; ++i) {
        M2Fixtures::PutU32(bytes, tableOffset + i * 16 + 8, 20001);
        M2Fixtures::PutU32(bytes, tableOffset + i * 16 + 12, nameOffset);
    }
    const CM2Object m2 = Parse(bytes);
    ASSERT_EQ(textures, m2.TextureFileNames().size());
    EXPECT_EQ(20000u, m2.TextureFileNames()[0].size());
    size_t total = 0;
    for (const std::string& name : m2.TextureFileNames())
        total += name.size();
    // The file's size bounds all names together, so no more than four of them can have their full
    // length.
    EXPECT_LE(total, bytes.size());
}

TEST(M2ObjectTest, SecondLoadLeavesNothingOfTheFirst)
{
    M2Fixtures::Model_t first = SmallModel();
    // Gives the first model one light. The second has none, and a table with count zero is not
    // looked at, so the old light would stay if Read did not clear it.
    first.rawTables.push_back({264, 1, std::vector<unsigned char>(158, 1)});
    M2Fixtures::Model_t second;
    second.name = "Other";
    CM2Object m2;
    CMemoryReader a(M2Fixtures::ModelBytes(first));
    CMemoryReader b(M2Fixtures::ModelBytes(second));
    m2.Read(a);
    ASSERT_EQ(1u, m2.Lights().size());
    m2.Read(b);
    EXPECT_EQ("Other", m2.Name());
    EXPECT_TRUE(m2.Vertices().empty());
    EXPECT_TRUE(m2.Textures().empty());
    EXPECT_TRUE(m2.TextureFileNames().empty());
    EXPECT_TRUE(m2.Lights().empty());
}

TEST(M2ObjectTest, CopyIsIndependent)
{
    CM2Object original = Parse(M2Fixtures::ModelBytes(SmallModel()));
    const CM2Object copy = original;
    CMemoryReader other(M2Fixtures::ModelBytes(M2Fixtures::Model_t()));
    original.Read(other);
    EXPECT_EQ("Bear", copy.Name());
    EXPECT_EQ(3u, copy.Vertices().size());
    EXPECT_EQ("Fixture", original.Name());
}

TEST(M2ObjectTest, LoadFailuresKeepTheLoadedModel)
{
    CTempDir dir;
    const std::string archive =
        WriteArchive(dir / "models.MPQ", {{"Creature\\Bear\\Bear.m2", M2Fixtures::ModelBytes(SmallModel())}});
    CM2Object m2;
    ASSERT_EQ(0, m2.Load(archive, "Creature\\Bear\\Bear.m2"));
    EXPECT_EQ("Bear", m2.Name());
    // Two ways to fail: the archive is missing, or the entry is missing from it. Both must leave
    // the loaded model as it was, so its content may go only once the new file is in hand.
    EXPECT_EQ(-1, m2.Load(dir / "missing.MPQ", "Creature\\Bear\\Bear.m2"));
    EXPECT_EQ(-1, m2.Load(archive, "Creature\\Bear\\Wolf.m2"));
    EXPECT_EQ("Bear", m2.Name());
    EXPECT_EQ(3u, m2.Vertices().size());
}

// What is expected of one sample. textureNames has an entry for each texture of the model, empty
// where no name is stored, so that the places match the texture table.
struct RealModel_t {
    const char* file;
    const char* name;
    size_t vertices;
    size_t bones;
    size_t animations;
    std::vector<std::string> textureNames;
};

TEST(M2ObjectTest, RealModelsLoadFromAnArchive)
{
    VELLUM_REQUIRE_REALDATA();
    const RealModel_t models[] = {
        {"Rabbit.m2", "Rabbit", 154, 40, 7, {""}},
        {"tank.m2", "IronForgeSteamTank", 1697, 2, 1,
         {"WORLD\\KHAZMODAN\\IRONFORGE\\PASSIVEDOODADS\\STEAMTANK\\IRONFORGESTEAMTANK01.BLP",
          "WORLD\\GENERIC\\GOBLIN\\PASSIVEDOODADS\\GOBLINMACHINERY\\ARMORREFLECT01.BLP",
          "WORLD\\KHAZMODAN\\IRONFORGE\\PASSIVEDOODADS\\STEAMTANK\\IRONFORGESTEAMTANK02.BLP",
          "WORLD\\KHAZMODAN\\IRONFORGE\\PASSIVEDOODADS\\STEAMTANK\\GRYPHONHEAD.BLP"}},
        // Its name sits after an extra array behind the header, as its pair says.
        {"creature.m2", "NorthrendPenguin", 868, 74, 17, {"", "ITEM\\OBJECTCOMPONENTS\\WEAPON\\ORBREFLECT.BLP"}},
    };
    CTempDir dir;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    for (const RealModel_t& model : models) {
        entries.push_back({std::string("Real\\") + model.file, ReadRealFile(std::string("m2/") + model.file)});
        ASSERT_FALSE(entries.back().second.empty()) << model.file;
    }
    const std::string archive = WriteArchive(dir / "real.MPQ", entries);
    for (const RealModel_t& model : models) {
        SCOPED_TRACE(model.file);
        CM2Object m2;
        ASSERT_EQ(0, m2.Load(archive, std::string("Real\\") + model.file));
        EXPECT_EQ(model.name, m2.Name());
        EXPECT_EQ(model.vertices, m2.Vertices().size());
        EXPECT_EQ(model.bones, m2.Bones().size());
        EXPECT_EQ(model.animations, m2.Animations().size());
        EXPECT_EQ(model.textureNames, m2.TextureFileNames());
    }
}

// Damaged files of every kind load and export without reading outside
// what they hold (the sanitizer build checks the reads), without running
// away with memory and without hanging.
TEST(M2ObjectTest, RandomlyDamagedModelsAndSkinsLoadAndExport)
{
    const std::vector<unsigned char> model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "a\\b.blp", "c.blp"));
    const std::vector<unsigned char> skin = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
    CTempDir dir;
    // A fixed start value gives the same damage in every run, so the round printed on failure can
    // be repeated.
    uint32_t state = 2024;
    // A linear congruential generator on 32 bits. Its low bits repeat after short periods, the
    // lowest after two steps, and next() % 2 would use just that one; the shift drops the lowest
    // eight.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned char> m = model;
        std::vector<unsigned char> s = skin;
        const int changes = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < changes; ++i) {
            // Mostly the headers, where counts and offsets live.
            std::vector<unsigned char>& target = next() % 2 ? m : s;
            // Three times out of four the byte lies in the header, 304 bytes for the model and 48
            // for the skin; otherwise anywhere. The buffers still have their full length here, so
            // the place is inside them; cutting them comes after.
            const size_t limit = next() % 4 ? (&target == &m ? 304 : 48) : target.size();
            target[next() % limit] = static_cast<unsigned char>(next());
        }
        // One time in five the model is cut to a random length, from empty to one byte short of
        // whole.
        if (next() % 5 == 0)
            m.resize(next() % m.size());
        if (next() % 5 == 0)
            s.resize(next() % s.size());
        CM2Object m2;
        CSkinObject parsedSkin;
        CMemoryReader modelIn(m);
        CMemoryReader skinIn(s);
        // Damage is no reason for Read to fail: it must return 0 and keep what it could read.
        ASSERT_EQ(0, m2.Read(modelIn));
        ASSERT_EQ(0, parsedSkin.Read(skinIn));
        CXFileObject writer;
        ASSERT_EQ(0, writer.Write(m2, parsedSkin, Wide(dir / "damaged.x"))) << round;
    }
}

// A model is whole when the file holds its header and every table to its
// count; else the first part that leaves the file is named.
TEST(M2ObjectTest, WholeNamesThePartThatLeavesTheFile)
{
    const std::vector<unsigned char> cube = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "a.blp", "b.blp"));
    struct Case_t {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* reason;   // "" for a whole model
    };
    const Case_t cases[] = {
        {"whole", [](std::vector<unsigned char>&) {}, ""},
        {"empty", [](std::vector<unsigned char>& m) { m.clear(); }, "shorter than a model's header"},
        {"100 bytes", [](std::vector<unsigned char>& m) { m.resize(100); }, "shorter than a model's header"},
        {"other signature", [](std::vector<unsigned char>& m) { m[0] = 'X'; }, "does not start with MD20"},
        {"sequence count 0x7FFFFFFF",
         [](std::vector<unsigned char>& m) { M2Fixtures::PutU32(m, M2Fixtures::SequencePair, 0x7FFFFFFF); },
         "the table of animations (2147483647 at offset"},
        {"vertices past the end",
         [](std::vector<unsigned char>& m) {
             // The table starts inside the file, eight bytes before its end, but a vertex takes 48
             // bytes, so the first record already leaves the file.
             M2Fixtures::PutU32(m, M2Fixtures::VertexPair + 4, static_cast<uint32_t>(m.size()) - 8);
         },
         "the table of vertices"},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = cube;
        c.damage(bytes);
        // Parse expects Read to succeed even on damaged bytes; it is Whole that tells whether the
        // file was complete.
        const CStatus whole = Parse(bytes).Whole();
        if (*c.reason == '\0') {
            EXPECT_TRUE(whole) << whole.Error();
            continue;
        }
        ASSERT_FALSE(whole);
        EXPECT_NE(std::string::npos, whole.Error().find(c.reason)) << whole.Error();
    }
}

} // namespace
