// What Blender (Debian's, run headless) makes of the files "vellum m2x"
// writes: the binary FBX with its meshes, textured materials, armature and
// each animation's frames; COLLADA standing upright as the OBJ does (height
// along Blender's Z), and upright in assimp too (along its Y). Skipped where
// blender is not installed.
#include "DemoContent.h"
#include "ModelTestSupport.h"
#include "ProgramRun.h"
#include "RealData.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* const Blender = "/usr/bin/blender";

// The facts the import script prints.
struct BlenderScene_t {
    bool ok = false;
    std::string log;
    std::map<std::string, unsigned> meshes;                    // name: vertices
    std::map<std::string, std::string> materials;              // name: image file, "-" for none
    std::map<std::string, unsigned> armatures;                 // name: bones
    std::map<std::string, std::array<double, 2>> actions;      // name: first and last frame
    double fps = 0;
    std::array<double, 3> extent{};
};

BlenderScene_t ImportInBlender(const std::string& path)
{
    BlenderScene_t scene;
    ProgramOptions_t options;
    options.env = {{"PATH", "/usr/bin:/bin"}};
    const ProgramResult_t run = RunProgram(
        {Blender, "-b", "--factory-startup", "--python-exit-code", "1", "--python", BLENDER_IMPORT_SCRIPT, "--", path},
        options);
    scene.log = run.out + run.err;
    scene.ok = run.exitCode == 0;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        fields >> kind;
        if (kind == "mesh" && fields >> name)
            fields >> scene.meshes[name];
        else if (kind == "material" && fields >> name)
            fields >> scene.materials[name];
        else if (kind == "armature" && fields >> name)
            fields >> scene.armatures[name];
        else if (kind == "action" && fields >> name)
            fields >> scene.actions[name][0] >> scene.actions[name][1];
        else if (kind == "fps")
            fields >> scene.fps;
        else if (kind == "extent")
            fields >> scene.extent[0] >> scene.extent[1] >> scene.extent[2];
    }
    return scene;
}

// The size of all meshes' bounds in assimp's world (node transforms applied).
std::array<double, 3> AssimpExtent(const std::string& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_PreTransformVertices);
    std::array<double, 3> low{1e30, 1e30, 1e30}, high{-1e30, -1e30, -1e30};
    if (scene == nullptr)
        return {};
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], double(mesh->mVertices[v][axis]));
                high[axis] = std::max(high[axis], double(mesh->mVertices[v][axis]));
            }
        }
    }
    return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

class BlenderImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(Blender))
            GTEST_SKIP() << "blender is not installed";
        fs::create_directories(data);
    }

    // "vellum m2x" of model into its own folder; the file's path.
    std::string Export(const std::string& archive, const std::string& model, const std::string& name,
                       const std::string& extension)
    {
        const std::string folder = dir / (name + extension.substr(1));
        fs::create_directories(folder);
        const std::string path = folder + "/" + name + extension;
        const ProgramResult_t run = RunVellum({"m2x", data, archive, model, path, "--quiet"});
        EXPECT_EQ(0, run.exitCode) << run.err;
        return path;
    }

    std::string RabbitArchive()
    {
        return WriteArchive(data + "/rabbit.MPQ", {{"Creature\\Rabbit\\Rabbit.m2", ReadRealFile("m2/Rabbit.m2")},
                                                  {"Creature\\Rabbit\\Rabbit00.skin", ReadRealFile("m2/Rabbit00.skin")}});
    }

    CTempDir dir;
    const std::string data = dir / "Data";
};

TEST_F(BlenderImportTest, FbxCarriesMeshesTexturedMaterialsArmatureAndTimedActions)
{
    CMpqBuilder demo;
    DemoContent::AddModels(demo);
    const std::string archive = data + "/demo.MPQ";
    ASSERT_TRUE(demo.Write(archive));
    const std::string path = Export(archive, "Creature\\DemoCube\\DemoCube.m2", "cube", ".fbx");
    EXPECT_EQ("Kaydara FBX Binary", ReadFileBytes(path).substr(0, 18));

    const BlenderScene_t scene = ImportInBlender(path);
    ASSERT_TRUE(scene.ok) << scene.log;
    EXPECT_EQ(2u, scene.meshes.size()) << scene.log;
    std::vector<std::string> images;
    for (const auto& [name, image] : scene.materials)
        images.push_back(image);
    std::sort(images.begin(), images.end());
    EXPECT_EQ((std::vector<std::string>{"DemoCubeSide.png", "DemoCubeTop.png"}), images) << scene.log;
    ASSERT_EQ(1u, scene.armatures.size()) << scene.log;
    EXPECT_EQ(1u, scene.armatures.begin()->second);
    // The cube's "Stand" turns once in 2 s: 2 s of frames at Blender's rate
    // (Blender starts the scene at frame 1).
    ASSERT_EQ(1u, scene.actions.size()) << scene.log;
    const auto& frames = scene.actions.begin()->second;
    EXPECT_NEAR(1.0, frames[0], 0.01);
    EXPECT_NEAR(2.0 * scene.fps, frames[1] - frames[0], 0.01) << scene.log;
}

TEST_F(BlenderImportTest, RabbitFbxActionsLastAsLongAsTheirSequences)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string archive = RabbitArchive();
    const std::string fbx = Export(archive, "Creature\\Rabbit\\Rabbit.m2", "rabbit", ".fbx");
    const std::string glb = Export(archive, "Creature\\Rabbit\\Rabbit.m2", "rabbit", ".glb");

    // The glTF file as the reference: each animation's last key in seconds.
    Assimp::Importer importer;
    const aiScene* reference = importer.ReadFile(glb, 0);
    ASSERT_NE(nullptr, reference) << importer.GetErrorString();
    std::map<std::string, double> lastKey;
    for (unsigned a = 0; a < reference->mNumAnimations; ++a) {
        const aiAnimation* animation = reference->mAnimations[a];
        const double ticks = animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1.0;
        std::string name = animation->mName.C_Str();
        std::replace(name.begin(), name.end(), ' ', '_');   // as Blender names the stack ("Stand 2": "Stand_2")
        lastKey[name] = animation->mDuration / ticks;
    }
    ASSERT_LT(5u, lastKey.size());

    const BlenderScene_t scene = ImportInBlender(fbx);
    ASSERT_TRUE(scene.ok) << scene.log;
    EXPECT_FALSE(scene.meshes.empty());
    ASSERT_EQ(1u, scene.armatures.size()) << scene.log;
    // Blender names an action after its object and stack ("Bone1|Sequence0_0|"),
    // one for each armature the stack moves; the longest is the sequence.
    std::map<std::string, double> framesOf;
    for (const auto& [actionName, frames] : scene.actions) {
        SCOPED_TRACE(actionName);
        const size_t first = actionName.find('|');
        ASSERT_NE(std::string::npos, first);
        const std::string stack = actionName.substr(first + 1, actionName.find('|', first + 1) - first - 1);
        ASSERT_EQ(1u, lastKey.count(stack)) << scene.log;
        framesOf[stack] = std::max(framesOf[stack], frames[1] - frames[0]);
    }
    ASSERT_EQ(lastKey.size(), framesOf.size()) << "every animation has its action\n" << scene.log;
    for (const auto& [stack, seconds] : lastKey) {
        SCOPED_TRACE(stack);
        EXPECT_NEAR(seconds * scene.fps, framesOf[stack], 1.0) << "the sequence's length in frames";
    }
}

TEST_F(BlenderImportTest, ColladaAndFbxStandUprightAtTheObjsSize)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string archive = RabbitArchive();
    const std::string obj = Export(archive, "Creature\\Rabbit\\Rabbit.m2", "rabbit", ".obj");
    const std::string dae = Export(archive, "Creature\\Rabbit\\Rabbit.m2", "rabbit", ".dae");
    const std::string fbx = Export(archive, "Creature\\Rabbit\\Rabbit.m2", "rabbit", ".fbx");
    const BlenderScene_t fromObj = ImportInBlender(obj);
    const BlenderScene_t fromDae = ImportInBlender(dae);
    const BlenderScene_t fromFbx = ImportInBlender(fbx);
    ASSERT_TRUE(fromObj.ok) << fromObj.log;
    ASSERT_TRUE(fromDae.ok) << fromDae.log;
    ASSERT_TRUE(fromFbx.ok) << fromFbx.log;
    // Upright: the same height along Blender's Z, the same sides. The FBX
    // file's unit is the metre, so its model keeps its size (not a
    // hundredth of it); Blender poses its skin by the bind matrices, so its
    // box differs a little.
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_NEAR(fromObj.extent[axis], fromDae.extent[axis], 1e-3) << fromDae.log;
        EXPECT_NEAR(fromFbx.extent[axis] / fromObj.extent[axis], 1.0, 0.3) << fromFbx.log;
    }
    EXPECT_GT(fromDae.extent[2], fromDae.extent[1] * 0.5);
    // assimp turns both to its Y up alike.
    const std::array<double, 3> objInAssimp = AssimpExtent(obj), daeInAssimp = AssimpExtent(dae);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_NEAR(objInAssimp[axis], daeInAssimp[axis], 1e-3);
    }
}

} // namespace
