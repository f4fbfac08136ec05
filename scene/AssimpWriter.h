#pragma once
#include <string>

#include "Result.h"
#include "Scene.h"

// Writes a scene through assimp's exporters: OBJ, FBX and COLLADA, with the
// textures referred to by their file names beside the model. The skeleton
// becomes bone nodes under a "Skeleton" node with per-mesh bones; materials
// are white with the texture as diffuse and base colour. Nodes keep their
// transforms and hierarchy; an instance lists the meshes it places.
class CAssimpWriter {
public:
    struct Options_t {
        std::string format;            // assimp's exporter id: "obj", "fbx", "collada"
        bool skeleton = true;          // joints and weights
        bool animations = true;
        bool zUp = false;              // the scene turned to Z up and declared so (COLLADA)
    };

    // Whether the file was written, or why not. The scene's vertex arrays
    // are handed over (emptied) on the way.
    static CStatus Write(Scene::Scene_t& scene, const std::string& path, const Options_t& options);
};
