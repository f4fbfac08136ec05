// The .x writer: the whole text of a small model against a hand-checked
// file, then the single rules one by one.
#include "AssimpImport.h"
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"
#include "SkinObject.h"
#include "XFileObject.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace {

M2Fixtures::Vertex_t Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    M2Fixtures::Vertex_t vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.normal[0] = nx;
    vertex.normal[1] = ny;
    vertex.normal[2] = nz;
    vertex.texCoord[0] = u;
    vertex.texCoord[1] = v;
    return vertex;
}

class XFileObjectTest : public ::testing::Test {
protected:
    // Writes the model and skin and returns the text (empty when nothing was written).
    std::string Export(const M2Fixtures::Model_t& model, const M2Fixtures::Skin_t& skin, int expected = 0)
    {
        CM2Object m2;
        CSkinObject parsedSkin;
        CMemoryReader modelIn(M2Fixtures::ModelBytes(model));
        CMemoryReader skinIn(M2Fixtures::SkinBytes(skin));
        m2.Read(modelIn);
        parsedSkin.Read(skinIn);
        CXFileObject writer;
        EXPECT_EQ(expected, writer.Write(m2, parsedSkin, Wide(dir / "out.x")));
        return ReadFileBytes(dir / "out.x");
    }

    static M2Fixtures::Model_t FourVertices()
    {
        M2Fixtures::Model_t model;
        for (int i = 0; i < 4; ++i)
            model.vertices.push_back(Vertex(static_cast<float>(i), 0, 0, 0, 0, 1, 0, 0));
        return model;
    }

    CTempDir dir;
};

TEST_F(XFileObjectTest, SmallModelGivesTheHandCheckedText)
{
    M2Fixtures::Model_t model;
    model.vertices = {
        Vertex(1.5f, -2, 0.125f, 0, 0, 1, 0.5f, 0.25f),
        Vertex(0.1f, 100000, 1234567, 0, 1, 0, 1, 0),
        Vertex(1e-5f, -0.0001f, 1.0f / 3, 1, 0, 0, 0, 1),
        Vertex(3, 4, 5, -1, 0, 0, 0.75f, 0.75f),
        Vertex(-3.25f, 0, 2e6f, 0, -1, 0, 0.2f, 0.8f),
        Vertex(0, 0, 0, 0, 0, -1, 0, 0),
    };
    model.textures = {{0, 0, "Creature\\Bear\\BearSkin.blp"}, {0, 0, "BearFur.blp"}};
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2, 3, 4, 5, 3, 5, 4, 2, 3, 4};
    skin.subMeshes = {
        // Frame0_0, written last: triangles 1 to 3 rebased on vertex 3; the
        // third reaches vertex 2, which is not the mesh's, and is left out.
        {65536, 3, 3, 3, 9},
        {0, 0, 3, 0, 3},       // Frame0_1, written first
        {2, 0, 0, 0, 0},       // Frame2_2: nothing in it
        {0, 5, 1, 4, 5},       // Frame0_3: first index 4 and count 5 make triangle 1 alone, not its own
    };
    skin.textureUnits = {{0, 1}, {0, 0}, {2, 1}};   // the second unit of sub-mesh 0 does not count
    const std::string expected = ReadFileBytes(std::string(MODELLIB_TEST_DATA) + "/small.x");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, Export(model, skin));
}

// Positions, normals and coordinates read exactly as a stream at precision 6
// in default notation writes them, for every kind of float.
TEST_F(XFileObjectTest, FloatsAreWrittenAsAStreamWritesThemAtPrecisionSix)
{
    std::vector<float> values = {0.0f, -0.0f, 0.5f, 2.0f, 1.5f, -2.0f, 0.125f, 1e-4f, 9.99999e-5f, 1e-5f, 123456.0f,
                                 999999.0f, 999999.5f, 1e6f, 1234567.0f, 1.0f / 3, -1e-30f, 3.4e38f,
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    uint32_t state = 12345;
    while (values.size() < 3 * 20000) {
        state = state * 1664525u + 1013904223u;
        float value = 0;
        std::memcpy(&value, &state, 4);
        values.push_back(value);
    }
    M2Fixtures::Model_t model;
    for (size_t i = 0; i + 3 <= values.size(); i += 3)
        model.vertices.push_back(Vertex(values[i], values[i + 1], values[i + 2], 0, 0, 0, 0, 0));
    M2Fixtures::Skin_t skin;
    skin.subMeshes = {{0, 0, static_cast<uint16_t>(model.vertices.size()), 0, 0}};
    const std::string text = Export(model, skin);

    std::ostringstream expected;
    expected.precision(6);
    expected << "  Mesh {\n    " << model.vertices.size() << ";\n";
    for (size_t v = 0; v < model.vertices.size(); ++v) {
        const float* p = model.vertices[v].position;
        expected << "    " << p[0] << ';' << p[1] << ';' << p[2] << ';' << (v + 1 < model.vertices.size() ? "," : ";")
                 << '\n';
    }
    const size_t at = text.find("  Mesh {\n");
    ASSERT_NE(std::string::npos, at);
    EXPECT_EQ(expected.str(), text.substr(at, expected.str().size()));
}

TEST_F(XFileObjectTest, TextureReferencesUseThePlainNameAndSkipUnusableOnes)
{
    struct Case_t {
        const char* stored;
        uint32_t flags;
        const char* reference;   // nullptr: a material without a texture
    };
    const Case_t cases[] = {
        {"Creature\\Bear\\BearSkin.blp", 0, "BearSkin.blp.PNG"},
        {"BearSkin.blp", 0, "BearSkin.blp.PNG"},
        {"\\Rooted.blp", 0, "Rooted.blp.PNG"},
        {"Creature/Bear/Slashed.blp", 0, "Slashed.blp.PNG"},
        {"Creature\\..\\..\\Up.blp", 0, "Up.blp.PNG"},
        {"Creature\\Bear\\", 0, nullptr},
        {"..", 0, nullptr},
        {"Creature\\.", 0, nullptr},
        {"", 0, nullptr},
        {"Flagged.blp", 3, "Flagged.blp.PNG"},      // the flags do not hide a stored name
        {"Tex\\Quo\"ted.blp", 0, nullptr},          // a quote would end the .x string early
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.stored);
        M2Fixtures::Model_t model;
        model.textures = {{0, c.flags, c.stored}};
        const std::string text = Export(model, M2Fixtures::Skin_t());
        const std::string plain = "Material Material0 {\n"
                                  "  0.000000;0.000000;0.000000;1.000000;;\n"
                                  "  0.000000;\n"
                                  "  0.000000;0.000000;0.000000;;\n"
                                  "  0.000000;0.000000;0.000000;;\n";
        const std::string expected = std::string("xof 0303txt 0032\n") + plain +
                                     (c.reference ? std::string("  TextureFilename {\n    \"") + c.reference +
                                                        "\";\n  }\n"
                                                  : std::string()) +
                                     "}\n";
        EXPECT_EQ(expected, text);
    }
}

// A texture without a name keeps its place: the next one is still Material1
// with its own name.
TEST_F(XFileObjectTest, TextureWithoutANameTakesNoNeighboursName)
{
    M2Fixtures::Model_t model;
    model.textures = {{11, 1, ""}, {0, 0, "Item\\Orb.blp"}};
    const std::string text = Export(model, M2Fixtures::Skin_t());
    const size_t second = text.find("Material Material1 {");
    ASSERT_NE(std::string::npos, second);
    EXPECT_GT(text.find("TextureFilename"), second);
    EXPECT_NE(std::string::npos, text.find("\"Orb.blp.PNG\";", second));
}

// A sub-mesh cut to the tables writes only the faces whose three vertices
// it wrote.
TEST_F(XFileObjectTest, RangesPastTheTablesWriteOnlyFacesOfTheVerticesWritten)
{
    M2Fixtures::Skin_t skin;
    // Three triangles; the last two indices make none.
    skin.indices = {1, 2, 3, 0, 1, 2, 2, 3, 4, 9, 9};
    skin.subMeshes = {{0, 1, 10, 0, 30}, {1, 50, 3, 60, 3}};
    const std::string text = Export(FourVertices(), skin);
    const std::string first = "  Mesh {\n"
                              "    3;\n"
                              "    1;0;0;,\n"
                              "    2;0;0;,\n"
                              "    3;0;0;;\n"
                              "    1;\n"
                              "    3;0,1,2;;\n";
    EXPECT_NE(std::string::npos, text.find(first)) << text;
    EXPECT_NE(std::string::npos, text.find("      1;\n      3;0,1,2;;\n    }\n")) << "the normals' faces alike";
    EXPECT_NE(std::string::npos, text.find("      1;\n      1;\n      0;\n      { Material0}\n")) << "one face, one material";
    const std::string second = "Frame Frame1_1 {";
    const size_t at = text.find(second);
    ASSERT_NE(std::string::npos, at);
    EXPECT_NE(std::string::npos, text.find("  Mesh {\n    0;\n    0;\n    MeshNormals { \n      0;\n      0;\n", at));
    EXPECT_NE(std::string::npos, text.find("      1;\n      0;\n      { Material0}\n", at));
}

// The k-th vertex of a sub-mesh is the model vertex the skin's vertex list
// names at first vertex + k; entries no vertex has stand for themselves.
TEST_F(XFileObjectTest, SubMeshVerticesGoThroughTheSkinsVertexList)
{
    M2Fixtures::Skin_t skin;
    skin.vertexList = {3, 2, 1, 0, 7};
    skin.indices = {0, 1, 2, 2, 3, 4};
    skin.subMeshes = {{0, 0, 3, 0, 3}, {1, 2, 3, 3, 3}};
    const std::string text = Export(FourVertices(), skin);
    EXPECT_NE(std::string::npos, text.find("  Mesh {\n    3;\n    3;0;0;,\n    2;0;0;,\n    1;0;0;;\n    1;\n    3;0,1,2;;\n"))
        << text;
    // Positions 2 and 3 through the list (1 and 0); entry 7 names no vertex,
    // so position 4 stands for itself, and the table has no vertex 4.
    EXPECT_NE(std::string::npos, text.find("  Mesh {\n    2;\n    1;0;0;,\n    0;0;0;;\n    0;\n")) << text;
}

// A texture unit's number is a position in the texture lookup; a number or
// value out of range stands for itself.
TEST_F(XFileObjectTest, TextureUnitsGoThroughTheTextureLookup)
{
    M2Fixtures::Model_t model = FourVertices();
    model.textures = {{0, 0, "a.blp"}, {0, 0, "b.blp"}, {0, 0, "c.blp"}};
    model.textureLookup = {2, 0, 9};
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2};
    for (uint16_t i = 0; i < 4; ++i) {
        skin.subMeshes.push_back({i, 0, 3, 0, 3});
        skin.textureUnits.push_back({i, i});
    }
    const std::string text = Export(model, skin);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Frame Frame0_0", "{ Material2}"}, {"Frame Frame1_1", "{ Material0}"},
        {"Frame Frame2_2", "{ Material2}"}, {"Frame Frame3_3", "{ Material3}"}};
    for (const auto& [frame, material] : expected) {
        const size_t at = text.find(frame);
        ASSERT_NE(std::string::npos, at) << frame;
        EXPECT_EQ(text.find("{ Material", at), text.find(material, at)) << frame;
    }
}

// assimp's X importer reads what is written: faces reaching vertices a cut
// sub-mesh did not write, and texture names with quotes, made files it
// rejects.
TEST_F(XFileObjectTest, AssimpReadsTheFilesWritten)
{
    struct Case_t {
        const char* what;
        M2Fixtures::Model_t model;
        M2Fixtures::Skin_t skin;
        size_t meshes;
        unsigned faces;
    };
    M2Fixtures::Skin_t cut;
    cut.indices = {1, 2, 3, 0, 1, 2, 2, 3, 4, 9, 9};
    cut.subMeshes = {{0, 1, 10, 0, 30}, {1, 0, 4, 0, 9}};
    M2Fixtures::Model_t quoted = FourVertices();
    quoted.textures = {{0, 0, "Tex\\Quo\"te.blp"}, {0, 0, "Tex\\Back\\slash\"\\.blp"}, {0, 0, "Tex\\Plain.blp"}};
    M2Fixtures::Skin_t quotedSkin;
    quotedSkin.indices = {0, 1, 2};
    quotedSkin.subMeshes = {{0, 0, 3, 0, 3}, {1, 0, 3, 0, 3}, {2, 0, 3, 0, 3}};
    quotedSkin.textureUnits = {{0, 0}, {1, 1}, {2, 2}};
    std::vector<Case_t> cases;
    cases.push_back({"a sub-mesh cut to the vertex table", FourVertices(), cut, 2, 3});
    cases.push_back({"texture names with quotes", quoted, quotedSkin, 3, 3});
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        Export(c.model, c.skin);
        const ImportedModel_t read = ImportWithAssimp(dir / "out.x");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(c.meshes, read.meshes.size());
        EXPECT_EQ(c.faces, read.Faces());
        EXPECT_EQ(0u, read.BadIndices());
    }
}

TEST_F(XFileObjectTest, NoTextureWritesNoMaterialYetMeshesNameMaterial0)
{
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2};
    skin.subMeshes = {{0, 0, 3, 0, 3}};
    const std::string text = Export(FourVertices(), skin);
    EXPECT_EQ(0u, text.find("xof 0303txt 0032\n\nFrame Frame0_0 {\n"));
    EXPECT_NE(std::string::npos, text.find("{ Material0}"));
}

TEST_F(XFileObjectTest, UnwritableFileIsAFailureAndLeavesNoFile)
{
    CM2Object m2;
    CSkinObject skin;
    CXFileObject writer;
    EXPECT_EQ(-1, writer.Write(m2, skin, Wide(dir / "missing/out.x")));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    CXFileObject again;
    EXPECT_EQ(-1, again.Write(m2, skin, Wide(dir.Path())));
}

TEST_F(XFileObjectTest, FullDeviceIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    M2Fixtures::Model_t model = FourVertices();
    model.textures = {{0, 0, "a.blp"}};
    CM2Object m2;
    CMemoryReader in(M2Fixtures::ModelBytes(model));
    m2.Read(in);
    CSkinObject skin;
    CXFileObject writer;
    EXPECT_EQ(-1, writer.Write(m2, skin, L"/dev/full"));
}

} // namespace
