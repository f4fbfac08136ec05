#pragma once
#include <array>
#include <cstdint>

#include "M2Records.h"
#include "ModelReader.h"
#include "ModelTypes.h"

// The records of a skin file, in the file's field order.
namespace Skin {

using M2::Pair_t;

struct Header_t {
    std::array<uint8_t, 4> signature{};
    Pair_t vertices;      // table 2
    Pair_t indices;       // table 3: three vertex numbers per triangle
    Pair_t properties;    // table 4
    Pair_t subMeshes;     // table 5
    Pair_t textureUnits;  // table 6
    uint32_t boneCountMax = 0;
    static constexpr uint32_t FileSize = 48;
};

struct SubMesh_t {
    uint32_t meshKey = 0;      // sub-meshes of one key form one group; low 16 bits name it
    uint16_t firstVertex = 0;
    uint16_t vertexCount = 0;
    uint16_t firstIndex = 0;   // counted in indices of table 3
    uint16_t indexCount = 0;
    uint16_t boneCount = 0;
    uint16_t firstBone = 0;
    uint16_t boneInfluences = 0;
    uint16_t rootBone = 0;
    vec3d centerMass;
    std::array<uint8_t, 16> bounds{};
    static constexpr uint32_t FileSize = 48;
};

struct Texture_t {
    uint16_t flags = 0;
    uint16_t shader = 0;
    uint16_t subMesh = 0;      // position in table 5
    uint16_t subMesh2 = 0;
    int16_t colorIndex = 0;
    uint16_t renderFlags = 0;
    uint16_t textureUnit = 0;
    uint16_t mode = 0;
    uint16_t texture = 0;      // position in the model's texture table
    uint16_t textureUnit2 = 0;
    uint16_t transparency = 0;
    uint16_t textureAnimation = 0;
    static constexpr uint32_t FileSize = 24;
};

int ReadRecord(CModelReader& in, Header_t& record);
int ReadRecord(CModelReader& in, SubMesh_t& record);
int ReadRecord(CModelReader& in, Texture_t& record);

} // namespace Skin
