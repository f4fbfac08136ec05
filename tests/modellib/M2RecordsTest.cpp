// Every table advances by exactly its record size, reads its records from
// the offset its header pair gives, and stops where the file ends.
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"
#include "SkinObject.h"

#include <gtest/gtest.h>

namespace {

// Checks that table records are read with the right size and from the right place. A list of cases
// pairs each record's byte size with a function that reads such a table on its own and, for M2
// tables, one that counts the records after a whole model is parsed. The first three tests loop
// over that list; the later ones plant known values at chosen offsets and look for them in the
// parsed fields. The first two call ReadTable directly and the rest go through CM2Object::Read, so
// a wrong record size can be told from a wrong header offset.
template <typename T>
size_t ReadTableCount(CMemoryReader& in, uint32_t offset, uint32_t count)
{
    std::vector<T> items;
    ReadTable(in, offset, count, items);
    return items.size();
}

// The function pointers hide the record type, so one loop can run over rows whose element types
// differ.
struct RecordCase_t {
    const char* name;
    uint32_t pairOffset;   // in the M2 header; 0 for skin records
    // Bytes one record takes in the file. This is written out rather than taken from sizeof,
    // because padding can make a struct larger in memory.
    uint32_t fileSize;
    size_t (*read)(CMemoryReader&, uint32_t, uint32_t);
    // Null for skin records, which have no pair in the M2 header; tests that parse a whole model
    // must skip those rows.
    size_t (*parsed)(const CM2Object&);
};

// Many lookup rows share one element type and size and differ only in pairOffset and accessor, so
// a mix-up between them can only show in the test that parses a whole model. A new table needs its
// size in the file here, such as 158 for Light.
const RecordCase_t RecordCases[] = {
    {"GlobalSequences", 20, 4, ReadTableCount<base_t<unsigned int>>,
     [](const CM2Object& m) { return m.GlobalSequences().size(); }},
    {"Animation", 28, 64, ReadTableCount<M2::Animation_t>, [](const CM2Object& m) { return m.Animations().size(); }},
    {"AnimationLookup", 36, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.AnimationLookup().size(); }},
    {"Bone", 44, 88, ReadTableCount<M2::Bone_t>, [](const CM2Object& m) { return m.Bones().size(); }},
    {"KeyBoneLookup", 52, 2, ReadTableCount<base_t<short>>, [](const CM2Object& m) { return m.KeyBoneLookup().size(); }},
    {"Vertex", 60, 48, ReadTableCount<M2::Vertex_t>, [](const CM2Object& m) { return m.Vertices().size(); }},
    {"Color", 72, 40, ReadTableCount<M2::Color_t>, [](const CM2Object& m) { return m.Colors().size(); }},
    {"Texture", 80, 16, ReadTableCount<M2::Texture_t>, [](const CM2Object& m) { return m.Textures().size(); }},
    {"Transparency", 88, 20, ReadTableCount<M2::Transparency_t>,
     [](const CM2Object& m) { return m.Transparencies().size(); }},
    {"TexAnim", 96, 60, ReadTableCount<M2::TexAnim_t>, [](const CM2Object& m) { return m.TextureAnimations().size(); }},
    {"TextureReplacements", 104, 2, ReadTableCount<base_t<short>>,
     [](const CM2Object& m) { return m.TextureReplacements().size(); }},
    {"RenderFlag", 112, 4, ReadTableCount<M2::RenderFlag_t>, [](const CM2Object& m) { return m.RenderFlags().size(); }},
    {"BoneLookup", 120, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.BoneLookup().size(); }},
    {"TextureLookup", 128, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.TextureLookup().size(); }},
    {"TextureUnitLookup", 136, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.TextureUnitLookup().size(); }},
    {"TransparencyLookup", 144, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.TransparencyLookup().size(); }},
    {"TextureAnimationLookup", 152, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.TextureAnimationLookup().size(); }},
    {"CollisionIndices", 216, 4, ReadTableCount<base_t<unsigned int>>,
     [](const CM2Object& m) { return m.CollisionIndices().size(); }},
    {"CollisionPositions", 224, 12, ReadTableCount<base_t<vec3d>>,
     [](const CM2Object& m) { return m.CollisionPositions().size(); }},
    {"CollisionNormals", 232, 12, ReadTableCount<base_t<vec3d>>,
     [](const CM2Object& m) { return m.CollisionNormals().size(); }},
    {"Attachment", 240, 40, ReadTableCount<M2::Attachment_t>, [](const CM2Object& m) { return m.Attachments().size(); }},
    {"AttachmentLookup", 248, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.AttachmentLookup().size(); }},
    {"Attachment2", 256, 48, ReadTableCount<M2::Attachment2_t>, [](const CM2Object& m) { return m.Events().size(); }},
    {"Light", 264, 158, ReadTableCount<M2::Light_t>, [](const CM2Object& m) { return m.Lights().size(); }},
    {"Camera", 272, 100, ReadTableCount<M2::Camera_t>, [](const CM2Object& m) { return m.Cameras().size(); }},
    {"CameraLookup", 280, 2, ReadTableCount<base_t<unsigned short>>,
     [](const CM2Object& m) { return m.CameraLookup().size(); }},
    {"Ribbon", 288, 176, ReadTableCount<M2::Ribbon_t>, [](const CM2Object& m) { return m.Ribbons().size(); }},
    {"Particle", 296, 476, ReadTableCount<M2::Particle_t>, [](const CM2Object& m) { return m.Particles().size(); }},
    {"SkinSubMesh", 0, 48, ReadTableCount<Skin::SubMesh_t>, nullptr},
    {"SkinTexture", 0, 24, ReadTableCount<Skin::Texture_t>, nullptr},
};

// Neighbouring bytes differ, and since 7 and 256 share no factor the sequence repeats only after
// 256 bytes: 1, 8, 15 and so on, wrapping at 8 bits.
std::vector<unsigned char> Pattern(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

TEST(M2RecordsTest, EachTableConsumesItsRecordSizeExactly)
{
    for (const RecordCase_t& c : RecordCases) {
        SCOPED_TRACE(c.name);
        // A start other than zero shows that the reader seeks to the offset before the first
        // record.
        const uint32_t offset = 20;
        // The 7 spare bytes let a reader that takes too much run on, so the error shows in the
        // position instead of being hidden by the end of the file.
        CMemoryReader in(Pattern(offset + 3 * c.fileSize + 7));
        EXPECT_EQ(3u, c.read(in, offset, 3));
        // The count alone would not reveal a wrong size. For Light the position must be 20 + 3 *
        // 158 = 494; records of 160 bytes would end at 500.
        EXPECT_EQ(offset + 3 * c.fileSize, in.Tell());
    }
}

// A count the file cannot hold reads what is there, and no more; memory is
// not taken for the rest.
TEST(M2RecordsTest, TablesStopAtTheEndOfTheFile)
{
    for (const RecordCase_t& c : RecordCases) {
        SCOPED_TRACE(c.name);
        const uint32_t offset = 8;
        // One byte short of three records: for Light the file has 481 bytes, the second record
        // ends at 324 and the third would need 482, so the partial record must be dropped.
        CMemoryReader exact(Pattern(offset + 3 * c.fileSize - 1));
        EXPECT_EQ(2u, c.read(exact, offset, 3));
        // Here all three records fit, and the largest 32-bit count must still yield just those
        // three.
        CMemoryReader huge(Pattern(offset + 3 * c.fileSize));
        EXPECT_EQ(3u, c.read(huge, offset, 0xFFFFFFFFu));
        // The offset lies past the 64 bytes of the file, so the table is empty whatever its count
        // says.
        CMemoryReader beyond(Pattern(64));
        EXPECT_EQ(0u, c.read(beyond, 1000, 5));
    }
}

// Puts three records behind one header pair at a time and expects the matching accessor to return
// them, which ties each pairOffset to its table.
TEST(M2RecordsTest, EachHeaderPairNamesItsTable)
{
    for (const RecordCase_t& c : RecordCases) {
        if (!c.parsed)
            continue;
        SCOPED_TRACE(c.name);
        M2Fixtures::Model_t model;
        // An entry holds the position of the header pair, the record count and the table's bytes.
        model.rawTables.push_back({c.pairOffset, 3, Pattern(3 * c.fileSize)});
        CM2Object m2;
        CMemoryReader in(M2Fixtures::ModelBytes(model));
        // The records hold pattern bytes, so any counts and offsets inside them are arbitrary;
        // reading must succeed all the same.
        EXPECT_EQ(0, m2.Read(in));
        EXPECT_EQ(3u, c.parsed(m2));
    }
}

TEST(M2RecordsTest, LightRecordsAre158BytesWithoutAGapAfterTheType)
{
    std::vector<unsigned char> table(4 * 158, 0);
    M2Fixtures::PutU16(table, 0, 7);
    // With two bytes of padding after the type, bone would be read from offset 4, half from this
    // value and half from the position that follows.
    M2Fixtures::PutU32(table, 2, 0x01020304);   // bone right after the type
    M2Fixtures::PutFloat(table, 6, 2.5f);
    // The visibility track starts at 138 and its timestamp count lies four bytes into it.
    M2Fixtures::PutU32(table, 138 + 4, 99);     // visibility track's timestamp count
    M2Fixtures::PutU16(table, 474, 0x1234);     // the fourth record starts 474 bytes in
    M2Fixtures::Model_t model;
    model.rawTables.push_back({264, 4, table});
    CM2Object m2;
    CMemoryReader in(M2Fixtures::ModelBytes(model));
    m2.Read(in);
    // Stops the test here on a wrong count, since the checks below index up to record 3.
    ASSERT_EQ(4u, m2.Lights().size());
    EXPECT_EQ(7, m2.Lights()[0].type);
    EXPECT_EQ(0x01020304, m2.Lights()[0].bone);
    EXPECT_EQ(2.5f, m2.Lights()[0].position.x);
    EXPECT_EQ(99u, m2.Lights()[0].visibility.timestamps.count);
    EXPECT_EQ(0x1234, m2.Lights()[3].type);
}

TEST(M2RecordsTest, SecondParticleTakesItsFloatAt372From848PastTheTable)
{
    std::vector<unsigned char> table(2 * 476, 0);
    M2Fixtures::PutFloat(table, 372, 1.25f);
    // Offset 848 counts from the start of the table: 476 for the first record plus 372 within the
    // second. A stride of 480 would look at 852 and find zero.
    M2Fixtures::PutFloat(table, 848, 6.5f);
    M2Fixtures::PutU32(table, 476 + 456 + 4, 5); // last track of the second record
    M2Fixtures::Model_t model;
    model.rawTables.push_back({296, 2, table});
    CM2Object m2;
    CMemoryReader in(M2Fixtures::ModelBytes(model));
    m2.Read(in);
    ASSERT_EQ(2u, m2.Particles().size());
    EXPECT_EQ(1.25f, m2.Particles()[0].slowdown);
    EXPECT_EQ(6.5f, m2.Particles()[1].slowdown);
    EXPECT_EQ(5u, m2.Particles()[1].enabled.timestamps.count);
}

TEST(M2RecordsTest, TwoAttachment2RecordsTake96Bytes)
{
    // The table holds three records but the header pair below announces two, so it is the count,
    // not the end of the data, that must keep the 'G' record out.
    std::vector<unsigned char> table(3 * 48, 0);
    table[0] = 'E';
    table[48] = 'F';
    // Lands at byte 88 of the table, which is read as this count only if the second record starts
    // at 48.
    M2Fixtures::PutU32(table, 48 + 40, 3);   // second record's values count
    table[96] = 'G';
    M2Fixtures::Model_t model;
    model.rawTables.push_back({256, 2, table});
    CM2Object m2;
    CMemoryReader in(M2Fixtures::ModelBytes(model));
    m2.Read(in);
    ASSERT_EQ(2u, m2.Events().size());
    EXPECT_EQ('E', m2.Events()[0].identifier[0]);
    EXPECT_EQ('F', m2.Events()[1].identifier[0]);
    EXPECT_EQ(3u, m2.Events()[1].values.count);
}

TEST(M2RecordsTest, VertexFieldsComeFromTheirOffsets)
{
    M2Fixtures::Model_t model;
    M2Fixtures::Vertex_t v;
    v.position[0] = 1;
    v.position[1] = 2;
    v.position[2] = 3;
    v.normal[0] = 0.5f;
    v.normal[2] = -1;
    v.texCoord[0] = 0.25f;
    v.texCoord[1] = 0.75f;
    // The vertex under test comes second, behind a default one, so its fields are found only if
    // the stride is right as well as the offsets.
    model.vertices = {M2Fixtures::Vertex_t(), v};
    CM2Object m2;
    CMemoryReader in(M2Fixtures::ModelBytes(model));
    m2.Read(in);
    ASSERT_EQ(2u, m2.Vertices().size());
    const M2::Vertex_t& r = m2.Vertices()[1];
    EXPECT_EQ(3.0f, r.position.z);
    EXPECT_EQ(0.5f, r.normal.x);
    EXPECT_EQ(-1.0f, r.normal.z);
    EXPECT_EQ(0.25f, r.texCoord.x);
    EXPECT_EQ(0.75f, r.texCoord.y);
    // The test sets no weight itself; 255 is what the fixture supplies.
    EXPECT_EQ(255, r.boneWeights[0]);
}

} // namespace
