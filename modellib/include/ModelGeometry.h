#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ModelTypes.h"

// A loaded model as something that draws or exports it needs it: the
// vertices, each sub-mesh's own vertices and triangles (through the skin's
// vertex list), its texture and render flags (through the texture lookup),
// the textures' names, and the skeleton with its animation keys. Plain data
// in the model's own axes (Z up), with no toolkit types, filled by
// CModelObject::LoadedGeometry.
namespace Geometry {

struct Vertex_t {
    vec3d position;
    vec3d normal;
    vec2d texCoord;
    std::array<uint8_t, 4> boneWeights{};   // 0 to 255; 255 in all for a weighted vertex
    std::array<uint8_t, 4> boneIndices{};   // positions in bones
};

enum : uint32_t { TextureWrapU = 0x1, TextureWrapV = 0x2 };

struct Texture_t {
    uint32_t type = 0;        // 0: a file texture; the others the game fills in (skins, hair, capes...)
    uint32_t flags = 0;       // TextureWrapU, TextureWrapV: repeated, else clamped
    std::string name;         // the name stored in the model, empty when none is
};

// Render flag bits and blend modes of a sub-mesh's first texture unit.
enum : uint16_t {
    RenderUnlit = 0x1,
    RenderUnfogged = 0x2,
    RenderTwoSided = 0x4,
    RenderBillboard = 0x8,
    RenderNoDepthWrite = 0x10,
};
enum : uint16_t { BlendOpaque = 0, BlendAlphaKey = 1, BlendAlpha = 2 };
// Alpha-keyed texels clearer than this are dropped: by the renderer and by
// the files' viewers (glTF's alphaCutoff), so both show the same texels.
constexpr float AlphaKeyCutoff = 224.0f / 255.0f;

struct SubMesh_t {
    uint32_t meshKey = 0;                  // sub-meshes of one key form one group
    uint16_t number = 0;                   // position in the skin's sub-mesh table
    std::vector<uint32_t> vertices;        // the model vertex behind each vertex of the sub-mesh, in order
    std::vector<std::array<uint16_t, 3>> triangles;   // positions in vertices; every one was written
    bool hasTextureUnit = false;           // false: texture 0 and plain render flags stand in
    uint16_t texture = 0;                  // position in textures (may lie past its end in damaged files)
    uint16_t renderFlags = 0;
    uint16_t blendMode = 0;
};

// An animation sequence of the model; its keys are in the model file only
// when keysInModel is set (the others lie in separate .anim files).
struct Sequence_t {
    uint16_t id = 0;
    uint16_t variation = 0;
    uint32_t length = 0;      // milliseconds
    uint32_t flags = 0;
    bool keysInModel = false;
    std::string name;         // the animation's name when the caller gave one ("Walk")
};

struct Quaternion_t {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The keys of one animated value for one sequence; times in milliseconds.
template <typename T>
struct Keys_t {
    std::vector<uint32_t> times;
    std::vector<T> values;
};

enum : uint16_t { InterpolationNone = 0, InterpolationLinear = 1, InterpolationBezier = 2, InterpolationHermite = 3 };

template <typename T>
struct Track_t {
    uint16_t interpolation = InterpolationLinear;
    int32_t globalSequence = -1;            // position in globalSequences, or -1
    std::vector<Keys_t<T>> sequences;       // by sequence; one entry for a global sequence
};

// Bones animate about their pivot: a vertex moves by
// parent * T(pivot) * T(translation) * R(rotation) * S(scale) * T(-pivot).
struct Bone_t {
    int16_t parent = -1;
    uint32_t flags = 0;
    vec3d pivot;
    Track_t<vec3d> translation;
    Track_t<Quaternion_t> rotation;
    Track_t<vec3d> scale;
};

struct Model_t {
    std::string name;
    std::vector<Vertex_t> vertices;
    std::vector<Texture_t> textures;
    std::vector<SubMesh_t> subMeshes;      // in skin order
    std::vector<Bone_t> bones;
    std::vector<Sequence_t> sequences;
    std::vector<uint32_t> globalSequences; // lengths in milliseconds
};

} // namespace Geometry
