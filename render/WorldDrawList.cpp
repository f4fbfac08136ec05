/*
 * Collects the meshes, instances, images and terrain of a world view and measures the space they
 * fill. Meshes and images are numbered in the order they are added, and instances and parts refer
 * to those numbers, so a mesh must be added before it can be placed. AddModel turns a prepared
 * model's batches into parts of one mesh.
 */
#include "WorldDrawList.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace {

struct Box_t {
    bool empty = true;
    glm::vec3 min{0.0f}, max{0.0f};

    void Add(const glm::vec3& p)
    {
        // One bad coordinate drops the whole point, as an infinite one would stretch the box
        // without limit.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        min = empty ? p : glm::min(min, p);
        max = empty ? p : glm::max(max, p);
        empty = false;
    }
};

} // namespace

uint32_t CWorldDrawList::AddMesh(Mesh_t mesh)
{
    meshes.push_back(std::move(mesh));
    return static_cast<uint32_t>(meshes.size() - 1);
}

uint32_t CWorldDrawList::AddModel(const std::string& name, const CRenderModel& model)
{
    // Taken before the model's images are appended, as the shift for its picture numbers: with 5
    // images already here, its image 2 becomes 7, while -1 stays -1.
    const int firstImage = static_cast<int>(images.size());
    for (const Render::Image_t& image : model.Images())
        images.push_back(image);
    Mesh_t mesh;
    mesh.name = name;
    mesh.vertices = model.Vertices();
    mesh.indices = model.Indices();
    for (const Render::Batch_t& batch : model.Batches())
        mesh.parts.push_back({batch.firstIndex, batch.indexCount, batch.image < 0 ? -1 : firstImage + batch.image,
                              batch.blendMode != Geometry::BlendOpaque});
    return AddMesh(std::move(mesh));
}

void CWorldDrawList::AddInstance(uint32_t mesh, const glm::mat4& transform)
{
    // An unknown mesh number is ignored, which lets Bounds look up a mesh by its instance without
    // a check.
    if (mesh < meshes.size())
        instances.push_back({mesh, transform});
}

int CWorldDrawList::AddImage(Render::Image_t image)
{
    images.push_back(std::move(image));
    return static_cast<int>(images.size() - 1);
}

void CWorldDrawList::SetTerrain(std::vector<Render::Vertex_t> vertices, std::vector<uint32_t> indices,
                                std::vector<Chunk_t> chunks)
{
    terrainVertices = std::move(vertices);
    terrainIndices = std::move(indices);
    terrainChunks = std::move(chunks);
}

int CWorldDrawList::GroupCount() const
{
    int count = 0;
    // Groups -1, 0 and 3 give 4; meshes that all have -1 give 0.
    for (const Mesh_t& mesh : meshes)
        count = std::max(count, mesh.group + 1);
    return count;
}

Render::Bounds_t CWorldDrawList::Bounds() const
{
    // Each mesh's own box once, then its corners through every instance.
    std::vector<Box_t> boxes(meshes.size());
    for (size_t m = 0; m < meshes.size(); ++m)
        for (uint32_t index : meshes[m].indices)
            if (index < meshes[m].vertices.size()) {
                const float* p = meshes[m].vertices[index].position;
                boxes[m].Add(glm::vec3(p[0], p[1], p[2]));
            }
    Box_t all;
    for (const Instance_t& instance : instances) {
        const Box_t& box = boxes[instance.mesh];
        if (box.empty)
            continue;
        // The bits of corner choose the ends: 5 (binary 101) takes max x, min y and max z. A
        // turned instance can have its extremes at any of the eight.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                                  (corner & 4) ? box.max.z : box.min.z, 1.0f);
            all.Add(glm::vec3(instance.transform * local));
        }
    }
    for (uint32_t index : terrainIndices)
        if (index < terrainVertices.size()) {
            const float* p = terrainVertices[index].position;
            all.Add(glm::vec3(p[0], p[1], p[2]));
        }
    Render::Bounds_t bounds;
    if (all.empty)
        return bounds;
    bounds.empty = false;
    for (int k = 0; k < 3; ++k) {
        bounds.min[k] = all.min[k];
        bounds.max[k] = all.max[k];
        bounds.centre[k] = (all.min[k] + all.max[k]) / 2;
    }
    // Half the box's diagonal: a box of 6 x 8 x 0 has the diagonal 10 and the radius 5. The lower
    // limit keeps a single point from getting a radius of 0.
    bounds.radius = std::max(glm::length(all.max - all.min) / 2, 1e-3f);
    return bounds;
}
