#pragma once
#include <cstdint>
#include <string>

#include "ModelTypes.h"

// What the .x writer gathers from a model and its skin before writing.
namespace X {

struct Vertex_t {
    vec3d position;
    vec3d normal;
    vec2d texCoord;
};

struct Triangle_t {
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
};

struct Texture_t {
    int16_t value = 0;           // low 16 bits of the model texture's flags
    std::string textureFile;     // empty: the texture has no file
};

struct MeshIndex_t {
    uint16_t subMeshNumber = 0;
    uint16_t firstVertex = 0;
    uint16_t vertexCount = 0;
    uint16_t firstTriangle = 0;
    uint16_t triangleCount = 0;
    uint16_t material = 0;
};

} // namespace X
