#pragma once
#include "Scene.h"
#include "ModelGeometry.h"

// Lays a model out for the interchange formats. Axes: a model position
// (x, y, z) becomes (x, z, -y), a proper rotation, so faces keep their
// counter-clockwise winding; normals turn alike and are made unit length
// (one of zero length takes the faces' normal instead); texture coordinates
// are kept. Each sub-mesh with a triangle becomes a primitive of its key's
// node; its first texture unit gives its material (texture, alpha mode from
// the blend mode, two-sidedness). Bones become joints at their pivots, and
// every sequence whose keys the model holds an animation (global sequences
// looped over its length).
class CSceneBuilder {
public:
    static void Build(const Geometry::Model_t& model, Scene::Scene_t& scene);
};
