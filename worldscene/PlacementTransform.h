#pragma once
#include "PlacementTypes.h"
#include "Scene.h"

// Where a tile's placed model or building (MDDF, MODF) sits in the export
// axes (Y up, world positions as the terrain mesh has them: x = world X,
// y = height, z = -world Y). The records keep positions in their own axes
// measured from the map's corner, and rotations as degrees about them.
namespace PlacementTransform {

// The map's half width in yards: 32 tiles.
const float MapCentre = 32.0f * 1600.0f / 3.0f;

Scene::Transform_t Of(const World::ModelPlacement_t& placement);
Scene::Transform_t Of(const World::BuildingPlacement_t& placement);

// The rotation (quaternion x, y, z, w) of degrees (a, b, c) as stored.
std::array<float, 4> Rotation(const std::array<float, 3>& degrees);
// The position as stored, in the export axes.
std::array<float, 3> Position(const std::array<float, 3>& stored);

} // namespace PlacementTransform
