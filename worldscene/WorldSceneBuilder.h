#pragma once
#include "AdtTypes.h"
#include "DoodadModels.h"
#include "EntrySource.h"
#include "Result.h"
#include "Scene.h"
#include "WmoTypes.h"
#include "WorldTextures.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Lays buildings and terrain tiles out as one scene for the scene writers,
// reading every file (group files, textures, placed models and buildings)
// through one entry source. Axes as the model exports have them (Y up);
// a tile keeps its world positions, so tiles added one by one line up.
// Parts that cannot be read are left out and named in the report; only a
// building root or tile that cannot be read at all fails.
class CWorldSceneBuilder {
public:
    struct Options_t {
        size_t doodadSet = 0;          // the set of a building exported on its own
        bool doodads = true;           // placed models at all (a tile's and its buildings')
        bool buildingDoodads = true;   // the models inside a tile's buildings
        bool bakeTextures = true;      // a baked picture per terrain chunk
        bool collision = false;        // a building's collision-only triangles, a part of each group
    };

    struct Report_t {
        unsigned groups = 0;        // building groups in the scene (each placement counted)
        unsigned chunks = 0;        // terrain chunks with a triangle
        unsigned vertices = 0;      // of the scene's own meshes (a placed model's counted once)
        unsigned triangles = 0;
        unsigned collisionTriangles = 0;   // building triangles only for collisions (left out unless asked)
        unsigned buildings = 0;     // buildings placed on tiles
        unsigned doodads = 0;       // models placed
        unsigned models = 0;        // distinct models read
        unsigned textures = 0;      // pictures in the scene
        unsigned texturesMissing = 0;
        std::vector<std::string> skipped;   // each part left out, with why
    };

    CWorldSceneBuilder(std::shared_ptr<CEntrySource> source, Scene::Scene_t& scene, Options_t options);

    // A building alone, at the scene's origin, with the doodads of the chosen set.
    CStatus AddBuilding(const std::string& name);
    // A tile with its terrain, placed models and buildings. bigAlpha: the
    // map stores 8-bit alpha maps (its WDT's flags). adt, when given, keeps
    // the tile as read (for its height and alpha maps).
    CStatus AddTile(const std::string& name, bool bigAlpha, World::Adt_t* adt = nullptr);

    // The report so far; call before the scene is written (the writers empty its meshes).
    Report_t Report() const;

private:
    // A building read once, whatever the number of its placements.
    struct Building_t {
        std::string error;             // why its root cannot be read; empty when it was
        World::WmoRoot_t root;
        std::vector<int> groupNodes;   // the nodes holding its groups' meshes
    };

    // Places a building under a new node; -1 when its root cannot be read
    // (why in error).
    int PlaceBuilding(const std::string& name, const Scene::Transform_t& transform, size_t doodadSet, bool doodads,
                      std::string& error);
    Building_t& Read(const std::string& name);
    int BuildingMaterial(const World::WmoRoot_t& root, const std::string& building, uint32_t material);
    void Skip(const std::string& what);

    std::shared_ptr<CEntrySource> source;
    Scene::Scene_t& scene;
    Options_t options;
    CWorldTextures textures;
    CDoodadModels models;
    Report_t report;
    int terrainMaterial = -1;
    std::map<std::string, Building_t> buildings;   // by lower-case name
    std::map<std::pair<std::string, uint32_t>, int> buildingMaterials;
    int collisionMaterial = -1;   // the one material of every collision part
    // Group nodes read and not yet placed, by lower-case building name.
    std::map<std::string, std::vector<Scene::Node_t>> pendingGroups;
    std::set<uint32_t> placedModels;     // unique ids: tiles share placements along their edges
    std::set<uint32_t> placedBuildings;
};
