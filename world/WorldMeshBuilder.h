#pragma once
#include "MeshTypes.h"
#include "TerrainTypes.h"
#include "WmoTypes.h"

#include <vector>

namespace World {

// Turns read buildings and tile meshes into plain meshes, one per building
// group or terrain chunk, and a doodad set into placements.
class CWorldMeshBuilder {
public:
    // The group's drawn triangles, one submesh per batch (or, without
    // batches, per run of one material); collision-only triangles are left out.
    static Mesh_t FromGroup(const WmoGroup_t& group);
    // One mesh per chunk of the terrain, named "chunk X_Y", its vertices its own.
    static std::vector<Mesh_t> FromTerrain(const TerrainMesh_t& terrain);
    // The doodads of a set (none when the set does not exist).
    static std::vector<MeshPlacement_t> DoodadSet(const WmoRoot_t& root, size_t set);
};

} // namespace World
