// A scene with a mesh placed twice (the second time as an instance, moved
// and under a parent): every writer keeps one copy of the mesh, the nodes'
// transforms and their hierarchy, as the readers of each format see them.
#include "SceneWriter.h"
#include "TempDir.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <tiny_gltf.h>

#include <gtest/gtest.h>

namespace {

// Writes one small scene to a temporary folder in each format and reads it back with an
// independent loader, tinygltf for glTF and assimp for Collada. TwoTriangles supplies the scene: a
// node with a one-triangle mesh, and a child that has no primitives of its own but points at the
// first node's. The tests check that the mesh is stored once while both nodes use it, and that
// name, place and scale survive. The last test covers writes that have to fail with a message.
Scene::Scene_t TwoTriangles()
{
    Scene::Scene_t scene;
    scene.name = "Yard";
    scene.materials.push_back({"Plain"});
    Scene::Node_t house;
    house.name = "House";
    Scene::Primitive_t p;
    p.name = "Wall";
    p.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    p.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    p.texCoords = {0, 0, 1, 0, 0, 1};
    p.indices = {0, 1, 2};
    house.primitives.push_back(p);
    scene.nodes.push_back(house);
    Scene::Node_t copy;
    copy.name = "HouseAgain";
    // Both numbers are positions in scene.nodes: the copy borrows the mesh of node 0 and also
    // hangs below it. As the house has no transform, the copy's own one is its place in the world
    // too.
    copy.instanceOf = 0;
    copy.parent = 0;
    copy.transform.translation = {5, 0, -2};
    copy.transform.scale = {2, 2, 2};
    scene.nodes.push_back(copy);
    return scene;
}

TEST(SceneWriterTest, GltfKeepsOneMeshForBothNodesWithTheInstancesTransformUnderItsParent)
{
    CTempDir dir;
    Scene::Scene_t scene = TwoTriangles();
    const TResult<CSceneWriter::Written_t> written =
        CSceneWriter::Write(scene, ExportFormat::Kind::Gltf, dir / "yard.gltf");
    ASSERT_TRUE(written) << written.Error();
    // Counts what is stored, not what is placed: two nodes, one mesh.
    EXPECT_EQ(1u, written.Value().meshes);
    EXPECT_EQ(1u, written.Value().materials);

    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&model, &error, &warning, dir / "yard.gltf")) << error;
    ASSERT_EQ(1u, model.meshes.size());
    ASSERT_EQ(2u, model.nodes.size());
    // The same mesh index in both nodes is what makes the second an instance; a copied mesh would
    // show as index 1.
    EXPECT_EQ(0, model.nodes[0].mesh);
    EXPECT_EQ(0, model.nodes[1].mesh);
    EXPECT_TRUE(model.nodes[0].translation.empty()) << "the identity writes no transform";
    EXPECT_EQ((std::vector<double>{5, 0, -2}), model.nodes[1].translation);
    EXPECT_EQ((std::vector<double>{2, 2, 2}), model.nodes[1].scale);
    EXPECT_EQ((std::vector<int>{1}), model.nodes[0].children);
    ASSERT_EQ(1u, model.scenes.size());
    // Only the house is a root. Listing the child here as well would give it two places in the
    // tree, which glTF does not allow.
    EXPECT_EQ((std::vector<int>{0}), model.scenes[0].nodes);
}

// A keyed material's cut-off reaches glTF's alphaCutoff (viewers drop the
// texels below it, as the renderer does).
TEST(SceneWriterTest, GltfMaskKeepsTheMaterialsCutoff)
{
    CTempDir dir;
    Scene::Scene_t scene = TwoTriangles();
    scene.materials[0].alpha = Scene::AlphaMode::Mask;
    // Differs from glTF's default of 0.5, so a writer that left the value out would be caught. 7/8
    // is exact in a float, which lets the test compare it as a double without a tolerance.
    scene.materials[0].alphaCutoff = 0.875f;
    ASSERT_TRUE(CSceneWriter::Write(scene, ExportFormat::Kind::Gltf, dir / "keyed.gltf"));
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&model, &error, &warning, dir / "keyed.gltf")) << error;
    ASSERT_EQ(1u, model.materials.size());
    EXPECT_EQ("MASK", model.materials[0].alphaMode);
    EXPECT_DOUBLE_EQ(0.875, model.materials[0].alphaCutoff);
}

TEST(SceneWriterTest, ColladaKeepsTheHierarchyAndPlacesTheSameMeshTwice)
{
    CTempDir dir;
    Scene::Scene_t scene = TwoTriangles();
    const TResult<CSceneWriter::Written_t> written = CSceneWriter::Write(scene, ExportFormat::Kind::Dae, dir / "yard.dae");
    ASSERT_TRUE(written) << written.Error();

    Assimp::Importer importer;
    // Flag 0 asks for no post-processing, so assimp does not merge meshes or nodes behind the
    // test's back. The importer owns the scene it returns and has to outlive every use of read.
    const aiScene* read = importer.ReadFile(dir / "yard.dae", 0);
    ASSERT_NE(nullptr, read) << importer.GetErrorString();
    EXPECT_EQ(1u, read->mNumMeshes);
    const aiNode* house = read->mRootNode->FindNode("House");
    ASSERT_NE(nullptr, house);
    ASSERT_EQ(1u, house->mNumChildren);
    const aiNode* again = house->mChildren[0];
    EXPECT_STREQ("HouseAgain", again->mName.C_Str());
    ASSERT_EQ(1u, again->mNumMeshes);
    // Both are indices into the scene's mesh list, so equal numbers mean one shared mesh.
    EXPECT_EQ(house->mMeshes[0], again->mMeshes[0]);
    // The file holds the scene turned to Z up (and says so); assimp turns it
    // back to Y up at its root, so the instance sits where it was placed.
    aiMatrix4x4 world = again->mTransformation;
    // Each parent is multiplied on from the left, up to and including the root. Stopping below the
    // root would leave out the turn back to Y up.
    for (const aiNode* node = again->mParent; node != nullptr; node = node->mParent)
        world = node->mTransformation * world;
    aiVector3D scale, position;
    aiQuaternion rotation;
    world.Decompose(scale, rotation, position);
    EXPECT_NEAR(5.0f, position.x, 1e-5f);
    EXPECT_NEAR(0.0f, position.y, 1e-5f);
    EXPECT_NEAR(-2.0f, position.z, 1e-5f);
    // The scale is 2 on all axes, so one axis is enough, whichever way the file turned them.
    EXPECT_NEAR(2.0f, scale.y, 1e-5f);
}

TEST(SceneWriterTest, FailuresSayWhatWentWrong)
{
    CTempDir dir;
    Scene::Scene_t scene = TwoTriangles();
    // A kind that ExportFormat knows but this writer does not take: it is refused with a reason,
    // not written as something else.
    const TResult<CSceneWriter::Written_t> x = CSceneWriter::Write(scene, ExportFormat::Kind::X, dir / "yard.x");
    ASSERT_FALSE(x);
    EXPECT_EQ("not an interchange format", x.Error());
    // A fresh scene, so the second failure cannot depend on anything the first call did.
    scene = TwoTriangles();
    // The writer does not create missing folders; the format is fine here and only the path fails.
    const TResult<CSceneWriter::Written_t> glb =
        CSceneWriter::Write(scene, ExportFormat::Kind::Glb, dir / "no/such/folder/yard.glb");
    ASSERT_FALSE(glb);
    EXPECT_EQ("cannot open the file", glb.Error());
}

} // namespace
