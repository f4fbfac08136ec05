#include "WorldMeshBuilder.h"

#include <cmath>

namespace World {

namespace {

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

void PushTurned(std::vector<float>& out, const float* v)
{
    out.insert(out.end(), {Finite(v[0]), Finite(v[2]), -Finite(v[1])});
}

} // namespace

Mesh_t CWorldMeshBuilder::FromGroup(const WmoGroup_t& group)
{
    Mesh_t mesh;
    mesh.name = group.name;
    const size_t vertices = group.VertexCount();
    for (size_t v = 0; v < vertices; ++v) {
        PushTurned(mesh.positions, &group.positions[v * 3]);
        const float up[3] = {0, 0, 1};
        PushTurned(mesh.normals, group.normals.size() == vertices * 3 ? &group.normals[v * 3] : up);
        if (group.texCoords.size() == vertices * 2)
            mesh.texCoords.insert(mesh.texCoords.end(), {Finite(group.texCoords[v * 2]), Finite(group.texCoords[v * 2 + 1])});
        else
            mesh.texCoords.insert(mesh.texCoords.end(), {0.0f, 0.0f});
    }
    auto add = [&](uint32_t firstTriangle, uint32_t triangles, uint32_t material) {
        Submesh_t part;
        part.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        part.material = material;
        for (uint32_t t = firstTriangle; t < firstTriangle + triangles; ++t)
            if (t < group.TriangleCount() && group.triangleMaterials[t] != 0xFF)
                for (int k = 0; k < 3; ++k)
                    mesh.indices.push_back(group.indices[t * 3 + k]);
        part.indexCount = static_cast<uint32_t>(mesh.indices.size()) - part.firstIndex;
        if (part.indexCount > 0)
            mesh.submeshes.push_back(part);
    };
    if (!group.batches.empty()) {
        for (const WmoBatch_t& batch : group.batches)
            add(batch.firstIndex / 3, batch.indexCount / 3, batch.material);
        return mesh;
    }
    uint32_t start = 0;
    for (uint32_t t = 1; t <= group.TriangleCount(); ++t) {
        if (t == group.TriangleCount() || group.triangleMaterials[t] != group.triangleMaterials[start]) {
            add(start, t - start, group.triangleMaterials[start]);
            start = t;
        }
    }
    return mesh;
}

std::vector<Mesh_t> CWorldMeshBuilder::FromTerrain(const TerrainMesh_t& terrain)
{
    std::vector<Mesh_t> meshes;
    for (const TerrainMesh_t::ChunkPart_t& part : terrain.chunks) {
        Mesh_t mesh;
        mesh.name = "chunk " + std::to_string(part.chunkX) + "_" + std::to_string(part.chunkY);
        mesh.positions.assign(terrain.positions.begin() + part.firstVertex * 3,
                              terrain.positions.begin() + (part.firstVertex + part.vertexCount) * 3);
        mesh.normals.assign(terrain.normals.begin() + part.firstVertex * 3,
                            terrain.normals.begin() + (part.firstVertex + part.vertexCount) * 3);
        mesh.texCoords.assign(terrain.texCoords.begin() + part.firstVertex * 2,
                              terrain.texCoords.begin() + (part.firstVertex + part.vertexCount) * 2);
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            mesh.indices.push_back(terrain.indices[i] - part.firstVertex);
        if (part.indexCount > 0)
            mesh.submeshes.push_back({0, part.indexCount, static_cast<uint32_t>(part.chunkY * 16 + part.chunkX)});
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

std::vector<MeshPlacement_t> CWorldMeshBuilder::DoodadSet(const WmoRoot_t& root, size_t set)
{
    std::vector<MeshPlacement_t> placements;
    if (set >= root.doodadSets.size())
        return placements;
    const WmoDoodadSet_t& chosen = root.doodadSets[set];
    for (uint32_t i = chosen.first; i < chosen.first + chosen.count && i < root.doodads.size(); ++i) {
        const WmoDoodad_t& doodad = root.doodads[i];
        MeshPlacement_t placement;
        placement.model = doodad.model;
        placement.translation = {Finite(doodad.position[0]), Finite(doodad.position[2]), -Finite(doodad.position[1])};
        // The rotation's axis turns as a vector does.
        placement.rotation = {Finite(doodad.rotation[0]), Finite(doodad.rotation[2]), -Finite(doodad.rotation[1]),
                              Finite(doodad.rotation[3])};
        placement.scale = Finite(doodad.scale);
        placements.push_back(std::move(placement));
    }
    return placements;
}

} // namespace World
