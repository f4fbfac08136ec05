#pragma once
#include "ModelGeometry.h"
#include "Scene.h"

// Turns a world scene into one model for the renderer: every node's mesh
// (its own, or the one it places again) moved to where its transforms and
// its parents' put it, back in the model axes (Z up), one sub-mesh per
// primitive. A primitive whose picture came from a stored texture keeps
// that texture's name; pictures made here (baked terrain) have none to
// give, and their parts draw plain.
class CSceneFlattener {
public:
    static Geometry::Model_t ToModel(const Scene::Scene_t& scene);
};
