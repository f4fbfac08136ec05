#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace World {

// A building (WMO, version 17) as read: the root file and its group files.
// Positions are the file's own (Z up), in yards.

struct WmoMaterial_t {
    uint32_t flags = 0;
    uint32_t shader = 0;
    uint32_t blendMode = 0;
    // Texture names resolved from their MOTX offsets; empty where none.
    std::array<std::string, 3> textures;
    uint32_t emissiveColour = 0;   // BGRA as stored
    uint32_t diffuseColour = 0;
    uint32_t groundType = 0;
};

struct WmoGroupInfo_t {
    uint32_t flags = 0;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::string name;   // from MOGN; empty when the offset is -1
};

struct WmoDoodadSet_t {
    std::string name;
    uint32_t first = 0;   // index of its first doodad in the doodad list
    uint32_t count = 0;
};

struct WmoDoodad_t {
    std::string model;    // the model's path (as stored, often .MDX)
    uint8_t flags = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1};   // quaternion x, y, z, w
    float scale = 1.0f;
    uint32_t colour = 0;  // BGRA as stored
};

struct WmoRoot_t {
    uint32_t textureCount = 0;
    uint32_t groupCount = 0;
    uint32_t portalCount = 0;
    uint32_t lightCount = 0;
    uint32_t ambientColour = 0;
    uint32_t id = 0;
    uint16_t flags = 0;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::vector<std::string> textures;   // every name of MOTX, in order
    // MOGN's names by their offset, as the group headers refer to them.
    std::vector<std::pair<uint32_t, std::string>> groupNames;
    std::vector<WmoMaterial_t> materials;
    std::vector<WmoGroupInfo_t> groups;
    std::vector<WmoDoodadSet_t> doodadSets;
    std::vector<WmoDoodad_t> doodads;
};

struct WmoBatch_t {
    uint32_t firstIndex = 0;
    uint16_t indexCount = 0;
    uint16_t minIndex = 0;
    uint16_t maxIndex = 0;
    uint8_t flags = 0;
    uint8_t material = 0;
};

struct WmoGroup_t {
    std::string name;          // resolved when read with its root
    uint32_t nameOffset = 0;   // into the root's MOGN
    uint32_t flags = 0;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    uint16_t transparentBatches = 0;
    uint16_t interiorBatches = 0;
    uint16_t exteriorBatches = 0;
    uint32_t liquidType = 0;
    std::vector<float> positions;      // x, y, z per vertex
    std::vector<float> normals;        // x, y, z per vertex; empty without MONR
    std::vector<float> texCoords;      // u, v per vertex; empty without MOTV
    std::vector<uint32_t> colours;     // BGRA per vertex; empty without MOCV
    std::vector<uint16_t> indices;     // three per triangle
    std::vector<uint8_t> triangleFlags;
    std::vector<uint8_t> triangleMaterials;   // 0xFF: collision only, not drawn
    std::vector<WmoBatch_t> batches;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// A building with the groups that could be read. A group whose file is
// missing or unreadable is left out and named in skipped, with the reason.
struct Wmo_t {
    WmoRoot_t root;
    std::vector<WmoGroup_t> groups;
    std::vector<uint32_t> groupIndices;   // which root group each of groups is
    std::vector<std::string> skipped;
};

} // namespace World
