#pragma once
#include <string>

#include "ExportScene.h"

// Writes a scene as glTF 2.0 through tinygltf: a .gltf text file with its
// .bin buffer and the PNG textures (already written) beside it, or one .glb
// file with the textures inside. Materials are unlit-looking PBR: white,
// not metallic, fully rough, with the PNG as base colour. The skeleton is
// one skin over every joint (under a "Skeleton" node), each animation one
// glTF animation.
class CGltfWriter {
public:
    // 0 when the file was written; -1 with a reason otherwise. The scene's
    // arrays are handed over (emptied) on the way.
    static int Write(Scene::Scene_t& scene, const std::string& path, bool binary, std::string& error);
};
