#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "RenderModel.h"

// What the world view draws, made ready without any GL: meshes (a
// building's groups, each model once) drawn through instances that place
// them, and a terrain tile whose chunks blend up to four texture layers by
// their alpha maps. All in the game's axes, Z up, as the orbit camera frames.
class CWorldDrawList {
public:
    // A run of a mesh's triangles in one picture.
    struct Part_t {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        int image = -1;   // in Images(); -1: a plain colour
        // Clear texels are dropped; other pictures' alpha means something
        // else (a building's specular mask) and is not looked at.
        bool alphaKey = false;
    };
    struct Mesh_t {
        std::string name;
        std::vector<Render::Vertex_t> vertices;
        std::vector<uint32_t> indices;
        std::vector<Part_t> parts;
        // The building group the mesh is, switched on and off by the view;
        // -1: shown whenever its instances are.
        int group = -1;
    };
    struct Instance_t {
        uint32_t mesh = 0;
        glm::mat4 transform{1.0f};
    };
    // One terrain chunk: its triangles in the terrain's indices, the
    // picture of each layer (-1: none or not to be had) and its alpha maps
    // (layers 1 to 3 in R, G, B of one 64 x 64 picture).
    struct Chunk_t {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        int layerCount = 0;
        std::array<int, 4> layers{{-1, -1, -1, -1}};
        int alpha = -1;   // in Images()
    };

    // Adds a mesh and returns its number; parts' pictures are numbers into
    // Images() already.
    uint32_t AddMesh(Mesh_t mesh);
    // Adds a prepared model as one mesh, its pictures appended to Images().
    uint32_t AddModel(const std::string& name, const CRenderModel& model);
    void AddInstance(uint32_t mesh, const glm::mat4& transform);
    int AddImage(Render::Image_t image);
    void SetTerrain(std::vector<Render::Vertex_t> vertices, std::vector<uint32_t> indices, std::vector<Chunk_t> chunks);

    bool Empty() const { return instances.empty() && terrainChunks.empty(); }
    const std::vector<Mesh_t>& Meshes() const { return meshes; }
    const std::vector<Instance_t>& Instances() const { return instances; }
    const std::vector<Render::Image_t>& Images() const { return images; }
    const std::vector<Render::Vertex_t>& TerrainVertices() const { return terrainVertices; }
    const std::vector<uint32_t>& TerrainIndices() const { return terrainIndices; }
    const std::vector<Chunk_t>& TerrainChunks() const { return terrainChunks; }
    // How many groups the meshes name (the highest group number + 1).
    int GroupCount() const;

    // Around everything placed and the terrain; non-finite points are left out.
    Render::Bounds_t Bounds() const;

private:
    std::vector<Mesh_t> meshes;
    std::vector<Instance_t> instances;
    std::vector<Render::Image_t> images;
    std::vector<Render::Vertex_t> terrainVertices;
    std::vector<uint32_t> terrainIndices;
    std::vector<Chunk_t> terrainChunks;
};
