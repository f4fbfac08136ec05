#include "SceneWriter.h"

#include "AssimpWriter.h"
#include "GltfWriter.h"

namespace {

CSceneWriter::Written_t Counted(const Scene::Scene_t& scene, bool skeleton, bool animations)
{
    CSceneWriter::Written_t written;
    for (const Scene::Node_t& node : scene.nodes)
        written.meshes += static_cast<unsigned>(node.primitives.size());
    written.materials = static_cast<unsigned>(scene.materials.size());
    written.joints = skeleton ? static_cast<unsigned>(scene.joints.size()) : 0;
    written.animations = animations ? static_cast<unsigned>(scene.animations.size()) : 0;
    return written;
}

} // namespace

TResult<CSceneWriter::Written_t> CSceneWriter::Write(Scene::Scene_t& scene, ExportFormat::Kind kind,
                                                     const std::string& path)
{
    using Result = TResult<Written_t>;
    // glTF through tinygltf: assimp's glTF export passes the validator too,
    // but copies the whole scene and allocates every face on its own, which
    // takes several times the memory of the model.
    if (kind == ExportFormat::Kind::Gltf || kind == ExportFormat::Kind::Glb) {
        const bool skeleton = !scene.joints.empty();
        const Written_t written = Counted(scene, skeleton, skeleton);
        const CStatus status = CGltfWriter::Write(scene, path, kind == ExportFormat::Kind::Glb);
        return status ? Result::Ok(written) : Result::Fail(status.Error());
    }

    CAssimpWriter::Options_t options;
    switch (kind) {
    case ExportFormat::Kind::Obj:
        options.format = "obj";
        options.skeleton = false;
        options.animations = false;
        break;
    case ExportFormat::Kind::Fbx:
        // Binary (7.4): the text form is refused by Blender.
        options.format = "fbx";
        break;
    case ExportFormat::Kind::Dae:
        // Its COLLADA animations cannot be read back.
        options.format = "collada";
        options.animations = false;
        options.zUp = true;
        break;
    default:
        return Result::Fail("not an interchange format");
    }
    const bool skeleton = options.skeleton && !scene.joints.empty();
    const Written_t written = Counted(scene, skeleton, skeleton && options.animations);
    const CStatus status = CAssimpWriter::Write(scene, path, options);
    return status ? Result::Ok(written) : Result::Fail(status.Error());
}
