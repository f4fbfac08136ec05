#pragma once
#include <string>

#include "ExportFormat.h"
#include "Result.h"
#include "Scene.h"

// Writes a scene in the interchange format a kind names, the one place that
// chooses the writer: glTF and binary glTF through tinygltf, OBJ, FBX (binary)
// and COLLADA through assimp. Images must be in place first: as PNG files
// beside path, or as PNG bytes in the scene for a binary glTF.
class CSceneWriter {
public:
    // What went into the file.
    struct Written_t {
        unsigned meshes = 0;       // primitives (with an instance's counted once)
        unsigned materials = 0;
        unsigned joints = 0;       // 0 where the format carries no skeleton
        unsigned animations = 0;   // 0 where it carries none
    };

    // The written counts, or why the file could not be written (a kind
    // that is no interchange format included). The scene's arrays are
    // handed over (emptied) on the way.
    static TResult<Written_t> Write(Scene::Scene_t& scene, ExportFormat::Kind kind, const std::string& path);
};
