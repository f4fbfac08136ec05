#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace World {

// Plain meshes of a building's groups or a tile's chunks, ready for a scene:
// Y up as the model exports have them (the file's x, y, z become x, z, -y).
struct Submesh_t {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t material = 0;   // a building's material, or the chunk's index for terrain
};

struct Mesh_t {
    std::string name;
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> normals;     // x, y, z per vertex
    std::vector<float> texCoords;   // u, v per vertex
    std::vector<uint32_t> indices;
    std::vector<Submesh_t> submeshes;
};

// A model placed in a building's doodad set, in the same turned axes.
struct MeshPlacement_t {
    std::string model;
    std::array<float, 3> translation{};
    std::array<float, 4> rotation{0, 0, 0, 1};   // quaternion x, y, z, w
    float scale = 1.0f;
};

} // namespace World
