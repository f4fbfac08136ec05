// The layout for the interchange formats: axes, normals, materials, nodes,
// joints, weights and animations, from models built in code.
#include "GeometryBuilder.h"
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"
#include "SceneBuilder.h"
#include "SkinObject.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Writes the fixtures out as file bytes and parses them again, so the scene comes from what the
// parsers deliver, by way of the geometry step, and not straight from the fixture structs.
Scene::Scene_t Build(const M2Fixtures::Model_t& model, const M2Fixtures::Skin_t& skin)
{
    CM2Object m2;
    CSkinObject parsedSkin;
    CMemoryReader modelIn(M2Fixtures::ModelBytes(model));
    CMemoryReader skinIn(M2Fixtures::SkinBytes(skin));
    m2.Read(modelIn);
    parsedSkin.Read(skinIn);
    Geometry::Model_t geometry;
    CGeometryBuilder::Build(m2, parsedSkin, geometry);
    Scene::Scene_t scene;
    CSceneBuilder::Build(geometry, scene);
    return scene;
}

M2Fixtures::Vertex_t Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1)
{
    M2Fixtures::Vertex_t v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    v.normal[0] = nx;
    v.normal[1] = ny;
    v.normal[2] = nz;
    return v;
}

std::vector<float> Slice(const std::vector<float>& values, size_t first, size_t count)
{
    return std::vector<float>(values.begin() + first, values.begin() + first + count);
}

void ExpectNear(const std::vector<float>& expected, const std::vector<float>& actual)
{
    // Stops before the loop could index past the shorter list. It returns from this helper only,
    // so the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5) << "at " << i;
}

TEST(SceneBuilderTest, ZUpBecomesYUpAndNormalsAreUnitLength)
{
    M2Fixtures::Model_t model;
    model.vertices = {Vertex(1, 2, 3, 0, 0, 2), Vertex(4, 5, 6, 0, 3, 0), Vertex(1, 5, 3, 0, 0, 0)};
    model.vertices[1].texCoord[0] = 0.25f;
    model.vertices[1].texCoord[1] = 0.75f;
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2};
    skin.subMeshes = {{0, 0, 3, 0, 3}};
    const Scene::Scene_t scene = Build(model, skin);
    ASSERT_EQ(1u, scene.nodes.size());
    ASSERT_EQ(1u, scene.nodes[0].primitives.size());
    const Scene::Primitive_t& p = scene.nodes[0].primitives[0];
    // A position (x, y, z) turns into (x, z, -y): (4, 5, 6) gives (4, 6, -5).
    ExpectNear({1, 3, -2, 4, 6, -5, 1, 3, -5}, p.positions);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), p.indices) << "the winding is kept: the turn is a rotation";
    ExpectNear({0, 1, 0, 0, 0, -1}, Slice(p.normals, 0, 6));
    // A normal of no length takes the face's: (3,3,-3) x (0,0,-3) turned.
    const std::vector<float> derived = Slice(p.normals, 6, 3);
    // The product is (-9, 9, 0); dividing by its length, 9 times the root of 2, gives these
    // components.
    ExpectNear({-1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0}, derived);
    ExpectNear({0, 0, 0.25f, 0.75f, 0, 0}, p.texCoords);
    EXPECT_TRUE(p.joints.empty());
}

// The first texture unit of a sub-mesh names its material: the texture
// (through the lookup), the alpha mode from the blend mode and the sides
// from the render flags. Sub-meshes alike share one material.
TEST(SceneBuilderTest, MaterialsComeFromTheFirstTextureUnit)
{
    M2Fixtures::Model_t model;
    model.vertices = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)};
    // The numbers before the name are type and flags. Flags of 3 make the last texture repeat in
    // both directions; type 11 with no name leads to a material without an image.
    model.textures = {{0, 0, "Creature\\Bear\\BearSkin.blp"}, {11, 0, ""}, {0, 3, "Other\\BearSkin.tga"}};
    model.textureLookup = {1, 0, 2};
    // Flag 0x4 makes a material two-sided. The second number is the blend mode: 0 is opaque, 1
    // masked, 2 and 7 blended.
    model.renderFlags = {{0, 0}, {0x4, 1}, {0, 2}, {0, 7}};
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2};
    for (uint16_t i = 0; i < 6; ++i)
        skin.subMeshes.push_back({0, 0, 3, 0, 3});
    // A unit names its sub-mesh, a texture lookup entry and a render flags entry. {1, 1, 1} goes
    // through textureLookup[1] to texture 0 and through renderFlags[1] to a masked, two-sided
    // material. {5, 1, 0} repeats the choice of {0, 1, 0}, so sub-mesh 5 shares material 0. The
    // last unit is a second one for sub-mesh 0 and must have no effect.
    skin.textureUnits = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 0, 3}, {4, 2, 0}, {5, 1, 0}, {0, 2, 1}};
    const Scene::Scene_t scene = Build(model, skin);
    ASSERT_EQ(1u, scene.nodes.size());
    const auto& primitives = scene.nodes[0].primitives;
    ASSERT_EQ(6u, primitives.size());
    std::vector<int> used;
    for (const auto& p : primitives)
        used.push_back(p.material);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 0}), used);
    ASSERT_EQ(5u, scene.materials.size());
    EXPECT_EQ("BearSkin", scene.materials[0].name);
    EXPECT_EQ(Scene::AlphaMode::Opaque, scene.materials[0].alpha);
    EXPECT_FALSE(scene.materials[0].doubleSided);
    EXPECT_EQ("BearSkin_2", scene.materials[1].name);
    EXPECT_EQ(Scene::AlphaMode::Mask, scene.materials[1].alpha);
    EXPECT_EQ(Geometry::AlphaKeyCutoff, scene.materials[1].alphaCutoff) << "the renderer's cut-off";
    EXPECT_TRUE(scene.materials[1].doubleSided);
    EXPECT_EQ(Scene::AlphaMode::Blend, scene.materials[2].alpha);
    EXPECT_EQ(Scene::AlphaMode::Blend, scene.materials[3].alpha) << "blend modes above 2 blend too";
    EXPECT_EQ("MonsterSkin1", scene.materials[3].name) << "a texture without a name is named after its type";
    EXPECT_EQ(-1, scene.materials[3].image);
    // Two images of one plain name land in two files, whatever the case.
    ASSERT_EQ(2u, scene.images.size());
    EXPECT_EQ("BearSkin.png", scene.images[0].fileName);
    EXPECT_EQ("Creature\\Bear\\BearSkin.blp", scene.images[0].textureName);
    EXPECT_FALSE(scene.images[0].repeatU);
    EXPECT_EQ("BearSkin_2.png", scene.images[1].fileName);
    EXPECT_TRUE(scene.images[1].repeatU);
    EXPECT_TRUE(scene.images[1].repeatV);
    EXPECT_EQ(1, scene.materials[4].image);
}

TEST(SceneBuilderTest, OneNodePerKeyInKeyOrderWithOnePrimitivePerSubMeshThatHasATriangle)
{
    M2Fixtures::Model_t model;
    model.vertices = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)};
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2};
    // The first sub-mesh has key 65536, which is 0 in the low 16 bits and 1 above them: hence the
    // node Frame0L1, sorted after Frame0. The third has no indices and gets no primitive.
    skin.subMeshes = {{65536, 0, 3, 0, 3}, {0, 0, 3, 0, 3}, {0, 0, 0, 0, 0}, {0, 0, 3, 0, 3}};
    const Scene::Scene_t scene = Build(model, skin);
    ASSERT_EQ(2u, scene.nodes.size());
    EXPECT_EQ("Frame0", scene.nodes[0].name);
    ASSERT_EQ(2u, scene.nodes[0].primitives.size());
    EXPECT_EQ("Frame0_1", scene.nodes[0].primitives[0].name);
    // The number after the underscore is the sub-mesh's place in the skin, so the skipped one
    // leaves a gap between 1 and 3.
    EXPECT_EQ("Frame0_3", scene.nodes[0].primitives[1].name);
    EXPECT_EQ("Frame0L1", scene.nodes[1].name);
    EXPECT_EQ("Frame0_0", scene.nodes[1].primitives[0].name);
    ASSERT_EQ(1u, scene.materials.size());
    EXPECT_EQ("Plain", scene.materials[0].name) << "no texture at all";
}

// A model with two bones: the second at (1, 2, 3) under the first.
M2Fixtures::Model_t TwoBones()
{
    M2Fixtures::Model_t model;
    model.vertices = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0), Vertex(1, 1, 0)};
    // Each row adds up to 255, the full weight. Read with the bone rows below, vertex 0 hangs on
    // bone 1 alone, vertex 1 splits 128 and 127 over two entries for bone 0, vertex 2 gives 55 to
    // a bone 9 that is not there, and vertex 3 has bone 9 only.
    const uint8_t weights[4][4] = {{255, 0, 0, 0}, {128, 127, 0, 0}, {100, 100, 55, 0}, {255, 0, 0, 0}};
    const uint8_t bones[4][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 9, 0}, {9, 0, 0, 0}};
    for (int v = 0; v < 4; ++v) {
        for (int k = 0; k < 4; ++k) {
            model.vertices[v].boneWeights[k] = weights[v][k];
            model.vertices[v].boneIndices[k] = bones[v][k];
        }
    }
    M2Fixtures::Bone_t root, child;
    child.parent = 0;
    child.pivot[0] = 1;
    child.pivot[1] = 2;
    child.pivot[2] = 3;
    model.bones = {root, child};
    return model;
}

M2Fixtures::Skin_t OneSquare()
{
    M2Fixtures::Skin_t skin;
    skin.indices = {0, 1, 2, 2, 1, 3};
    skin.subMeshes = {{0, 0, 4, 0, 6}};
    return skin;
}

TEST(SceneBuilderTest, BonesBecomeJointsAndVerticesTheirWeights)
{
    M2Fixtures::Model_t model = TwoBones();
    // TwoBones supplies bones 0 and 1, so these two become 2 and 3 and name each other as parent.
    M2Fixtures::Bone_t loop;
    loop.parent = 3;
    M2Fixtures::Bone_t loopBack;
    loopBack.parent = 2;
    model.bones.push_back(loop);
    model.bones.push_back(loopBack);
    const Scene::Scene_t scene = Build(model, OneSquare());
    ASSERT_EQ(4u, scene.joints.size());
    EXPECT_EQ("Bone0", scene.joints[0].name);
    EXPECT_EQ(-1, scene.joints[0].parent);
    EXPECT_EQ(0, scene.joints[1].parent);
    EXPECT_EQ((std::array<float, 3>{1, 3, -2}), scene.joints[1].translation);
    EXPECT_EQ((std::array<float, 3>{1, 3, -2}), scene.joints[1].pivot);
    EXPECT_TRUE(scene.joints[2].parent < 0 || scene.joints[3].parent < 0) << "a loop of parents is broken";

    const Scene::Primitive_t& p = scene.nodes[0].primitives[0];
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}), p.joints)
        << "bone 0 named twice is one joint; bone 9 does not exist";
    // Vertex 2 loses the 55 of the missing bone and is scaled to 100 / 200 for each of the two
    // left. Vertex 3 has no usable bone and falls back to joint 0 at full weight.
    ExpectNear({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0}, p.weights);
    for (size_t v = 0; v < 4; ++v) {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += p.weights[v * 4 + k];
        // Compared exactly, not within a tolerance: rounding must not leave a sum just off 1.
        EXPECT_EQ(1.0f, sum) << v;
    }
}

TEST(SceneBuilderTest, SequencesWithKeysBecomeAnimations)
{
    M2Fixtures::Model_t model = TwoBones();
    // The first two numbers form the name, as in Sequence4_0; then come the length in milliseconds
    // and the flags. The sequence without 0x20 is counted as having its keys in an anim file and
    // gets no animation.
    model.sequences = {{4, 0, 1000, 0x20}, {5, 1, 1000, 0x0}, {0, 2, 800, 0x20}};
    model.globalSequences = {250};
    M2Fixtures::Bone_t& root = model.bones[0];
    // Translation: a key at 500 ms repeated and one going back are dropped.
    root.translation.times = {{0, 500, 500, 400, 1000}};
    // Three floats per key. The nines belong to the two keys that must go, so a wrongly kept one
    // would show in the result.
    root.translation.values = {{0, 0, 0, 0, 0, 1, 9, 9, 9, 9, 9, 9, 0, 0, 0}};
    M2Fixtures::Bone_t& child = model.bones[1];
    child.rotation.times = {{0, 1000}, {}, {0}};
    child.rotation.values = {{0, 0, 0, 1, 0, 0, 0.7071068f, 0.7071068f}, {}, {0, 0, 0, 0}};
    child.scale.interpolation = 0;
    // This is an index into globalSequences: the track runs on its own clock of 250 ms, and its
    // single key list serves both animations.
    child.scale.globalSequence = 0;
    child.scale.times = {{0, 250}};
    child.scale.values = {{1, 1, 1, 1, 2, 3}};
    const Scene::Scene_t scene = Build(model, OneSquare());

    EXPECT_EQ(1u, scene.sequencesInAnimFiles);
    EXPECT_EQ(0u, scene.sequencesWithoutKeys);
    ASSERT_EQ(2u, scene.animations.size());
    const Scene::Animation_t& walk = scene.animations[0];
    EXPECT_EQ("Sequence4_0", walk.name);
    EXPECT_FLOAT_EQ(1.0f, walk.length);
    ASSERT_EQ(3u, walk.channels.size());

    const Scene::Channel_t& move = walk.channels[0];
    EXPECT_EQ(0, move.joint);
    EXPECT_EQ(Scene::Path::Translation, move.path);
    EXPECT_FALSE(move.step);
    ExpectNear({0, 0.5f, 1}, move.times);
    ExpectNear({0, 0, 0, 0, 1, 0, 0, 0, 0}, move.values);

    const Scene::Channel_t& turn = walk.channels[1];
    EXPECT_EQ(1, turn.joint);
    EXPECT_EQ(Scene::Path::Rotation, turn.path);
    // A quarter turn about Z is one about Y once Y is up.
    ExpectNear({0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}, turn.values);

    // The global sequence of 250 ms loops over the second: each loop starts
    // a moment after the last one ended.
    const Scene::Channel_t& grow = walk.channels[2];
    EXPECT_EQ(Scene::Path::Scale, grow.path);
    EXPECT_TRUE(grow.step);
    ExpectNear({0, 0.25f, 0.251f, 0.5f, 0.501f, 0.75f, 0.751f, 1.0f}, grow.times);
    // Scale swaps Y and Z without a change of sign, so (1, 2, 3) becomes (1, 3, 2).
    ExpectNear({1, 1, 1, 1, 3, 2}, Slice(grow.values, 0, 6));
    ExpectNear({1, 1, 1}, Slice(grow.values, 6, 3));

    const Scene::Animation_t& stand = scene.animations[1];
    EXPECT_EQ("Sequence0_2", stand.name);
    // The root has no translation keys for this sequence, so only the rotation and scale of bone 1
    // remain.
    ASSERT_EQ(2u, stand.channels.size());
    ExpectNear({0, 0, 0, 1}, stand.channels[0].values);   // a rotation of no length is none
    // The fourth loop starts at 0.751 s, but its second key would fall at 1.0 s, after the
    // sequence has ended, which leaves seven times.
    ExpectNear({0, 0.25f, 0.251f, 0.5f, 0.501f, 0.75f, 0.751f}, stand.channels[1].times);   // up to its 800 ms
}

TEST(SceneBuilderTest, SequencesWithoutKeysAreCountedNotWritten)
{
    M2Fixtures::Model_t model = TwoBones();
    // No bone has keys here, so the flag alone picks the counter: the sequence with 0x20 counts as
    // without keys, the other two as kept in anim files.
    model.sequences = {{0, 0, 1000, 0x20}, {1, 0, 1000, 0x0}, {2, 0, 1000, 0x0}};
    const Scene::Scene_t scene = Build(model, OneSquare());
    EXPECT_TRUE(scene.animations.empty());
    EXPECT_EQ(1u, scene.sequencesWithoutKeys);
    EXPECT_EQ(2u, scene.sequencesInAnimFiles);
}

} // namespace
