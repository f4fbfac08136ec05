#pragma once
#include <string>

#include "Result.h"
#include "Scene.h"

// Writes a scene as glTF 2.0 through tinygltf: a .gltf text file with its
// .bin buffer and the PNG textures (already written) beside it, or one .glb
// file with the textures inside. Materials are unlit-looking PBR: white,
// not metallic, fully rough, with the PNG as base colour. The skeleton is
// one skin over every joint (under a "Skeleton" node), each animation one
// glTF animation. Nodes keep their transforms and hierarchy; an instance
// refers to the mesh it places.
class CGltfWriter {
public:
    // Whether the file was written, or why not. The scene's arrays are
    // handed over (emptied) on the way.
    static CStatus Write(Scene::Scene_t& scene, const std::string& path, bool binary);
};
