#include "SceneExporter.h"

#include "AssimpWriter.h"
#include "GltfWriter.h"
#include "ModelNames.h"
#include "SceneBuilder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// A folder of its own for textures read into the file, removed afterwards.
class CScratchFolder {
public:
    CScratchFolder()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "figurant-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~CScratchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    std::string path;
};

bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Fetches every image; those that cannot be had are dropped and their
// materials left plain.
void FetchImages(Scene::Scene_t& scene, bool embed, const std::string& folder,
                 const CSceneExporter::FetchTexture_t& fetch, CModelObject::ExportReport_t& report)
{
    CScratchFolder scratch;
    std::vector<int> remap(scene.images.size(), -1);
    std::vector<Scene::Image_t> kept;
    for (size_t i = 0; i < scene.images.size(); ++i) {
        Scene::Image_t& image = scene.images[i];
        if (embed) {
            const std::string png = scratch.path + "/texture.png";
            image.available = !scratch.path.empty() && fetch(image.textureName, png) && ReadWhole(png, image.png);
            std::error_code ec;
            fs::remove(png, ec);
        } else {
            image.available = fetch(image.textureName, folder + image.fileName);
        }
        if (!image.available) {
            ++report.texturesMissing;
            continue;
        }
        remap[i] = static_cast<int>(kept.size());
        kept.push_back(std::move(image));
    }
    scene.images = std::move(kept);
    for (Scene::Material_t& material : scene.materials) {
        if (material.image >= 0)
            material.image = remap[material.image];
    }
    report.textures = static_cast<unsigned>(scene.images.size());
}

unsigned Count(const Scene::Scene_t& scene)
{
    unsigned meshes = 0;
    for (const Scene::Node_t& node : scene.nodes)
        meshes += static_cast<unsigned>(node.primitives.size());
    return meshes;
}

void Summarise(const Scene::Scene_t& scene, unsigned meshes, bool skeleton, bool animations,
               CModelObject::ExportReport_t& report)
{
    report.meshes = meshes;
    report.materials = static_cast<unsigned>(scene.materials.size());
    report.joints = skeleton ? static_cast<unsigned>(scene.joints.size()) : 0;
    report.animations = animations ? static_cast<unsigned>(scene.animations.size()) : 0;
    report.sequencesInAnimFiles = scene.sequencesInAnimFiles;
    report.sequencesWithoutKeys = scene.sequencesWithoutKeys;
}

} // namespace

int CSceneExporter::Export(Geometry::Model_t model, ExportFormat::Kind kind, const std::string& path,
                           const FetchTexture_t& fetch, CModelObject::ExportReport_t& report)
{
    Scene::Scene_t scene;
    CSceneBuilder::Build(model, scene);
    model = Geometry::Model_t();   // what the writers hold instead
    const bool embed = kind == ExportFormat::Kind::Glb;
    FetchImages(scene, embed, ModelNames::Folder(path), fetch, report);

    // glTF through tinygltf: assimp's glTF export passes the validator too,
    // but copies the whole scene and allocates every face on its own, which
    // takes several times the memory of the model.
    if (kind == ExportFormat::Kind::Gltf || kind == ExportFormat::Kind::Glb) {
        const bool skeleton = !scene.joints.empty();
        const unsigned meshes = Count(scene);
        if (CGltfWriter::Write(scene, path, kind == ExportFormat::Kind::Glb, report.error) != 0)
            return -1;
        Summarise(scene, meshes, skeleton, skeleton, report);
        return 0;
    }

    CAssimpWriter::Options_t options;
    switch (kind) {
    case ExportFormat::Kind::Obj:
        options.format = "obj";
        options.skeleton = false;
        options.animations = false;
        break;
    case ExportFormat::Kind::Fbx:
        // The binary FBX of this assimp cannot be read back; its text form can.
        options.format = "fbxa";
        break;
    case ExportFormat::Kind::Dae:
        // Its COLLADA animations cannot be read back.
        options.format = "collada";
        options.animations = false;
        break;
    default:
        report.error = "not an interchange format";
        return -1;
    }
    const bool skeleton = options.skeleton && !scene.joints.empty();
    const unsigned meshes = Count(scene);
    if (CAssimpWriter::Write(scene, path, options, report.error) != 0)
        return -1;
    Summarise(scene, meshes, skeleton, skeleton && options.animations, report);
    return 0;
}
