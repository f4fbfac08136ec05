#pragma once
#include "ModelObject.h"
#include "Scene.h"
#include "WorldTextures.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

// The models a world scene places: each model read once (its first skin)
// into one mesh, held by the node of its first placement; every further
// placement is a node placing that mesh again. Models that cannot be loaded
// are counted and named, never placed.
class CDoodadModels {
public:
    CDoodadModels(std::shared_ptr<CEntrySource> source, Scene::Scene_t& scene, CWorldTextures& textures);

    // Adds a node placing the model under parent (-1: the scene's top);
    // its index, or -1 when the model cannot be loaded.
    int Place(const std::string& modelName, int parent, const Scene::Transform_t& transform);

    unsigned Placed() const { return placed; }
    unsigned Models() const { return static_cast<unsigned>(meshNodes.size() - failed.size()); }
    const std::set<std::string>& Failed() const { return failed; }

    // The name the model is stored under: the ".mdx" and ".mdl" names of
    // older files end in ".m2" in these archives.
    static std::string StoredName(const std::string& modelName);

private:
    bool Mesh(const std::string& name, Scene::Node_t& node);
    int Material(const std::string& textureName, Scene::AlphaMode alpha, bool doubleSided);

    std::shared_ptr<CEntrySource> source;
    Scene::Scene_t& scene;
    CWorldTextures& textures;
    CModelObject loader;
    bool ready = false;
    std::map<std::string, int> meshNodes;   // by lower-case name; -1 when it failed
    std::set<std::string> failed;
    std::map<std::tuple<int, int, bool>, int> materials;
    unsigned placed = 0;
};
