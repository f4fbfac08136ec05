/*
 * Reads buildings and terrain tiles and adds them to the caller's scene as nodes, primitives and
 * materials. AddBuilding and AddTile are the ways in; both place buildings through PlaceBuilding,
 * which gets the parsed building from Read. Read parses a name once and sets its group nodes
 * aside, the first placement moves them into the scene, and later placements point at them through
 * instanceOf. The caches and the sets of placed ids outlast a single call, so tiles added one
 * after another share building meshes and materials. Report gathers the counts once the adding is
 * done.
 */
#include "WorldSceneBuilder.h"

#include "AdtReader.h"
#include "PlacementTransform.h"
#include "TerrainBaker.h"
#include "TerrainMeshBuilder.h"
#include "WmoReader.h"
#include "WorldMeshBuilder.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace {

// Makes the cache keys, so names differing only in case share one entry. The cast to unsigned char
// is needed because tolower is undefined for other negative values than EOF.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name's last part without its extension.
std::string Stem(const std::string& name)
{
    const size_t slash = name.find_last_of("\\/");
    std::string part = slash == std::string::npos ? name : name.substr(slash + 1);
    // Only a dot in the last part counts, and one at its very start is kept: Tower.wmo gives
    // Tower, while .wmo stays as it is.
    const size_t dot = part.rfind('.');
    return dot == std::string::npos || dot == 0 ? part : part.substr(0, dot);
}

// The part of a mesh one submesh draws, with only the vertices it uses.
Scene::Primitive_t Part(const World::Mesh_t& mesh, const World::Submesh_t& sub)
{
    // Vertices are numbered in order of first use, so mesh indices 7, 9, 8, 8, 9, 7 become 0, 1,
    // 2, 2, 1, 0. The mesh's normals and texture coordinates must run parallel to its positions,
    // as they are read by the same vertex number.
    Scene::Primitive_t p;
    std::unordered_map<uint32_t, uint32_t> renumbered;
    const size_t vertices = mesh.positions.size() / 3;
    for (uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount && i < mesh.indices.size(); ++i) {
        const uint32_t v = mesh.indices[i];
        if (v >= vertices)
            return Scene::Primitive_t();   // a damaged group: its part is left out
        auto found = renumbered.find(v);
        if (found == renumbered.end()) {
            // The new number is the count of vertices so far, so it has to be taken before the
            // position is appended.
            found = renumbered.emplace(v, static_cast<uint32_t>(p.positions.size() / 3)).first;
            p.positions.insert(p.positions.end(), &mesh.positions[v * 3], &mesh.positions[v * 3] + 3);
            p.normals.insert(p.normals.end(), &mesh.normals[v * 3], &mesh.normals[v * 3] + 3);
            p.texCoords.insert(p.texCoords.end(), &mesh.texCoords[v * 2], &mesh.texCoords[v * 2] + 2);
        }
        p.indices.push_back(found->second);
    }
    // Drops a trailing incomplete triangle: 8 indices become 6.
    p.indices.resize(p.indices.size() / 3 * 3);
    return p;
}

} // namespace

// source must not be null, since it is dereferenced for textures. The scene and textures are
// handed on to models, so buildings, terrain and placed models work on one scene.
CWorldSceneBuilder::CWorldSceneBuilder(std::shared_ptr<CEntrySource> source, Scene::Scene_t& scene, Options_t options)
    : source(source), scene(scene), options(options), textures(*source, scene), models(source, scene, textures)
{
}

void CWorldSceneBuilder::Skip(const std::string& what)
{
    report.skipped.push_back(what);
}

// Works on a copy, so calling it again does not count the meshes or list the missing names twice.
CWorldSceneBuilder::Report_t CWorldSceneBuilder::Report() const
{
    Report_t out = report;
    // The scene's own meshes: a mesh placed again counts once.
    for (const Scene::Node_t& node : scene.nodes) {
        for (const Scene::Primitive_t& p : node.primitives) {
            out.vertices += static_cast<unsigned>(p.positions.size() / 3);
            out.triangles += static_cast<unsigned>(p.indices.size() / 3);
        }
    }
    out.doodads = models.Placed();
    out.models = models.Models();
    out.textures = static_cast<unsigned>(scene.images.size());
    out.texturesMissing = textures.Missing();
    for (const std::string& name : textures.MissingNames())
        out.skipped.push_back("texture " + name + ": not found or unreadable");
    for (const std::string& name : models.Failed())
        out.skipped.push_back("model " + name + ": not found or unreadable");
    return out;
}

// Returns a scene material number, made on first use and found again by lower-case building name
// and index. An index beyond the root's materials still gets a plain material, so the caller's
// part is kept.
int CWorldSceneBuilder::BuildingMaterial(const World::WmoRoot_t& root, const std::string& building, uint32_t index)
{
    const auto key = std::make_pair(Lower(building), index);
    const auto found = buildingMaterials.find(key);
    if (found != buildingMaterials.end())
        return found->second;
    Scene::Material_t material;
    material.name = Stem(building) + " " + std::to_string(index);
    if (index < root.materials.size()) {
        const World::WmoMaterial_t& m = root.materials[index];
        if (!m.textures[0].empty()) {
            material.image = textures.Image(m.textures[0]);
            material.name += " " + Stem(m.textures[0]);
        }
        // Mode 0 keeps the default alpha, 1 becomes a mask, and the higher modes are all written
        // as plain blending.
        if (m.blendMode == 1)
            material.alpha = Scene::AlphaMode::Mask;
        else if (m.blendMode > 1)
            material.alpha = Scene::AlphaMode::Blend;
        material.doubleSided = (m.flags & 0x4) != 0;   // drawn from both sides
    }
    scene.materials.push_back(material);
    return buildingMaterials[key] = static_cast<int>(scene.materials.size() - 1);
}

// The entry goes into the cache before anything is read, so a failure is remembered with its error
// and a building placed many times is not read again. Callers must check error before using the
// rest.
CWorldSceneBuilder::Building_t& CWorldSceneBuilder::Read(const std::string& name)
{
    const std::string key = Lower(name);
    const auto found = buildings.find(key);
    if (found != buildings.end())
        return found->second;
    Building_t& building = buildings[key];
    TResult<CEntrySource::Bytes_t> bytes = source->Read(name);
    if (!bytes) {
        building.error = bytes.Error();
        return building;
    }
    World::Result<World::Wmo_t> read = World::CWmoReader::Read(
        name, bytes.Value().data(), bytes.Value().size(), [this](const std::string& group, std::vector<uint8_t>& out) {
            TResult<CEntrySource::Bytes_t> groupBytes = source->Read(group);
            if (!groupBytes)
                return false;
            out.assign(groupBytes.Value().begin(), groupBytes.Value().end());
            return true;
        });
    if (!read.Ok()) {
        building.error = read.error;
        return building;
    }
    building.root = std::move(read.value.root);
    for (const std::string& why : read.value.skipped)
        Skip(name + ": " + why);
    for (size_t g = 0; g < read.value.groups.size(); ++g) {
        const World::WmoGroup_t& group = read.value.groups[g];
        const World::Mesh_t mesh = World::CWorldMeshBuilder::FromGroup(group);
        // Counted on reading, so once per building however often it is placed, and whether or not
        // the collision parts are exported.
        report.collisionTriangles += static_cast<unsigned>(
            std::count(group.triangleMaterials.begin(), group.triangleMaterials.end(), uint8_t(0xFF)));
        Scene::Node_t node;
        node.name = group.name.empty() ? Stem(name) + " group " + std::to_string(read.value.groupIndices[g]) : group.name;
        for (const World::Submesh_t& sub : mesh.submeshes) {
            Scene::Primitive_t p = Part(mesh, sub);
            if (p.indices.empty())
                continue;
            p.name = node.name + "_" + std::to_string(node.primitives.size());
            p.material = BuildingMaterial(building.root, name, sub.material);
            node.primitives.push_back(std::move(p));
        }
        if (options.collision) {
            // The triangles the game only collides with (no material), for
            // users who rebuild the building in an engine: a part of their own.
            World::Mesh_t hull = mesh;
            // Keeps the mesh's vertices but takes the group's own indices, so both must number the
            // vertices alike. Part then copies only the vertices the hull uses.
            hull.indices.clear();
            for (size_t t = 0; t < group.TriangleCount(); ++t)
                if (group.triangleMaterials[t] == 0xFF)
                    hull.indices.insert(hull.indices.end(), &group.indices[t * 3], &group.indices[t * 3] + 3);
            Scene::Primitive_t p = Part(hull, {0, static_cast<uint32_t>(hull.indices.size()), 0});
            if (!p.indices.empty()) {
                // Negative means not made yet; one collision material serves all buildings.
                if (collisionMaterial < 0) {
                    Scene::Material_t material;
                    material.name = "collision";
                    material.doubleSided = true;
                    scene.materials.push_back(material);
                    collisionMaterial = static_cast<int>(scene.materials.size() - 1);
                }
                p.name = node.name + "_collision";
                p.material = collisionMaterial;
                node.primitives.push_back(std::move(p));
            }
        }
        if (node.primitives.empty()) {
            Skip(name + ": group " + std::to_string(read.value.groupIndices[g]) + " draws no triangle");
            continue;
        }
        // Held aside until the first placement gives them a parent.
        building.groupNodes.push_back(-1);
        pendingGroups[key].push_back(std::move(node));
    }
    return building;
}

// Adds a top node with the transform, the groups under it and, if wanted, a doodad set. Returns
// the top node's number; a building that could not be read gives -1 with its error and adds no
// node.
int CWorldSceneBuilder::PlaceBuilding(const std::string& name, const Scene::Transform_t& transform, size_t doodadSet,
                                      bool doodads, std::string& error)
{
    Building_t& building = Read(name);
    if (!building.error.empty()) {
        error = building.error;
        return -1;
    }
    Scene::Node_t top;
    top.name = Stem(name);
    top.transform = transform;
    scene.nodes.push_back(top);
    // Kept as a number, since later push_backs may move the nodes in memory. The top node goes in
    // before its groups, which CSceneFlattener relies on.
    const int parent = static_cast<int>(scene.nodes.size() - 1);
    std::vector<Scene::Node_t>& pending = pendingGroups[Lower(name)];
    for (size_t g = 0; g < building.groupNodes.size(); ++g) {
        // If the first placement puts the groups at nodes 5 and 6, a second one with its top at 20
        // adds 21 and 22 with instanceOf 5 and 6. The meshes are thus stored once.
        if (building.groupNodes[g] < 0) {
            Scene::Node_t node = std::move(pending[g]);
            node.parent = parent;
            scene.nodes.push_back(std::move(node));
            building.groupNodes[g] = static_cast<int>(scene.nodes.size() - 1);
        } else {
            Scene::Node_t node;
            node.name = scene.nodes[building.groupNodes[g]].name;
            node.parent = parent;
            node.instanceOf = building.groupNodes[g];
            scene.nodes.push_back(std::move(node));
        }
        ++report.groups;
    }
    pending.clear();
    if (!doodads)
        return parent;
    // A set out of range costs only the doodads: the building stays placed. It is reported only if
    // the building has sets at all.
    if (doodadSet >= building.root.doodadSets.size()) {
        if (!building.root.doodadSets.empty())
            Skip(name + ": doodad set " + std::to_string(doodadSet) + " (the building has " +
                 std::to_string(building.root.doodadSets.size()) + ")");
        return parent;
    }
    for (const World::MeshPlacement_t& placed : World::CWorldMeshBuilder::DoodadSet(building.root, doodadSet)) {
        Scene::Transform_t t;
        t.translation = placed.translation;
        t.rotation = placed.rotation;
        t.scale = {placed.scale, placed.scale, placed.scale};
        models.Place(placed.model, parent, t);
    }
    return parent;
}

CStatus CWorldSceneBuilder::AddBuilding(const std::string& name)
{
    if (World::CWmoReader::IsGroupFileName(name))
        return CStatus::Fail(name + " is a building's group file: export the building's root file");
    std::string error;
    if (PlaceBuilding(name, Scene::Transform_t(), options.doodadSet, options.doodads, error) < 0)
        return CStatus::Fail(name + ": " + error);
    // The first building or tile added names the scene.
    if (scene.name.empty())
        scene.name = Stem(name);
    return CStatus::Ok();
}

CStatus CWorldSceneBuilder::AddTile(const std::string& name, bool bigAlpha, World::Adt_t* keep)
{
    TResult<CEntrySource::Bytes_t> bytes = source->Read(name);
    if (!bytes)
        return CStatus::Fail(name + ": " + bytes.Error());
    World::AdtReadOptions_t readOptions;
    readOptions.bigAlpha = bigAlpha;
    World::Result<World::Adt_t> read =
        World::CAdtReader::Read(bytes.Value().data(), bytes.Value().size(), readOptions);
    if (!read.Ok())
        return CStatus::Fail(name + ": " + read.error);
    const World::Adt_t& adt = read.value;
    if (scene.name.empty())
        scene.name = Stem(name);
    const std::string tile = Stem(name);

    const World::TerrainMesh_t terrain = World::CTerrainMeshBuilder::Build(adt);
    const std::vector<World::Mesh_t> chunks = World::CWorldMeshBuilder::FromTerrain(terrain);
    // Mesh c is taken to belong to chunk c, whose layers are baked for it, so the two lists must
    // run in the same order.
    for (size_t c = 0; c < chunks.size() && c < adt.chunks.size(); ++c) {
        const World::Mesh_t& mesh = chunks[c];
        if (mesh.indices.empty())
            continue;
        Scene::Node_t node;
        node.name = tile + " " + mesh.name;
        Scene::Primitive_t p;
        p.name = node.name;
        p.positions = mesh.positions;
        p.normals = mesh.normals;
        p.texCoords = mesh.texCoords;
        p.indices = mesh.indices;
        std::vector<uint8_t> baked;
        if (options.bakeTextures)
            baked = CTerrainBaker::Bake(adt.chunks[c], adt.textures, textures);
        if (!baked.empty()) {
            CBLP2PNGObject::Image_t picture;
            picture.width = picture.height = CTerrainBaker::Side;
            picture.rgba = std::move(baked);
            std::vector<uint8_t> png;
            if (CBLP2PNGObject().EncodePNG(picture, png) == 0) {
                Scene::Material_t material;
                material.name = node.name;
                material.image = textures.AddPicture(node.name, std::move(png));
                scene.materials.push_back(material);
                p.material = static_cast<int>(scene.materials.size() - 1);
            }
        } else {
            // Chunks without a baked picture, because baking is off or no layer texture could be
            // read, share this one material.
            if (terrainMaterial < 0) {
                Scene::Material_t material;
                material.name = "Terrain";
                scene.materials.push_back(material);
                terrainMaterial = static_cast<int>(scene.materials.size() - 1);
            }
            p.material = terrainMaterial;
        }
        node.primitives.push_back(std::move(p));
        scene.nodes.push_back(std::move(node));
        ++report.chunks;
    }

    if (options.doodads) {
        for (const World::ModelPlacement_t& placed : adt.modelPlacements) {
            // Tiles may list the same placement, so an id seen in an earlier tile, or earlier in
            // this one, is skipped: id 1234 in two tiles is placed once.
            if (!placedModels.insert(placed.uniqueId).second)
                continue;
            if (placed.model.empty()) {
                Skip(tile + ": model placement " + std::to_string(placed.uniqueId) + " names no model");
                continue;
            }
            models.Place(placed.model, -1, PlacementTransform::Of(placed));
        }
    }
    for (const World::BuildingPlacement_t& placed : adt.buildingPlacements) {
        // The id is noted before the placing is tried, so a building that fails is reported once
        // and not again by the next tile that lists it.
        if (!placedBuildings.insert(placed.uniqueId).second)
            continue;
        std::string error;
        if (placed.model.empty())
            error = "names no building";
        else if (PlaceBuilding(placed.model, PlacementTransform::Of(placed), placed.doodadSet,
                               options.doodads && options.buildingDoodads, error) >= 0) {
            ++report.buildings;
            continue;
        }
        Skip(tile + ": building " + (placed.model.empty() ? std::to_string(placed.uniqueId) : placed.model) + ": " + error);
    }
    // adt refers to read.value, so the move must come after its last use above.
    if (keep)
        *keep = std::move(read.value);
    return CStatus::Ok();
}
