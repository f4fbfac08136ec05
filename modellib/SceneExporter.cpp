#include "SceneExporter.h"

#include <algorithm>

#include "ModelNames.h"
#include "SceneBuilder.h"
#include "SceneWriter.h"

namespace {

// Fetches every image; those that cannot be had are dropped and their
// materials left plain.
void FetchImages(Scene::Scene_t& scene, bool embed, const std::string& folder, const CSceneExporter::FetchTexture_t& fetch,
                 const CSceneExporter::FetchPng_t& fetchPng, CModelObject::ExportReport_t& report)
{
    std::vector<int> remap(scene.images.size(), -1);
    std::vector<Scene::Image_t> kept;
    for (size_t i = 0; i < scene.images.size(); ++i) {
        Scene::Image_t& image = scene.images[i];
        if (embed) {
            image.available = fetchPng(image.textureName, image.png);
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

} // namespace

int CSceneExporter::Export(Geometry::Model_t model, ExportFormat::Kind kind, const std::string& path,
                           const FetchTexture_t& fetch, const FetchPng_t& fetchPng,
                           CModelObject::ExportReport_t& report)
{
    Scene::Scene_t scene;
    CSceneBuilder::Build(model, scene);
    model = Geometry::Model_t();   // what the writers hold instead
    // A file without a mesh is refused by the viewers and checkers.
    const bool anyMesh = std::any_of(scene.nodes.begin(), scene.nodes.end(),
                                     [](const Scene::Node_t& node) { return !node.primitives.empty(); });
    if (!anyMesh) {
        report.error = "the model has no triangles";
        return -1;
    }
    const bool embed = kind == ExportFormat::Kind::Glb;
    FetchImages(scene, embed, ModelNames::Folder(path), fetch, fetchPng, report);

    const unsigned sequencesInAnimFiles = scene.sequencesInAnimFiles;
    const unsigned sequencesWithoutKeys = scene.sequencesWithoutKeys;
    const TResult<CSceneWriter::Written_t> written = CSceneWriter::Write(scene, kind, path);
    if (!written) {
        report.error = written.Error();
        return -1;
    }
    report.meshes = written.Value().meshes;
    report.materials = written.Value().materials;
    report.joints = written.Value().joints;
    report.animations = written.Value().animations;
    report.sequencesInAnimFiles = sequencesInAnimFiles;
    report.sequencesWithoutKeys = sequencesWithoutKeys;
    return 0;
}
