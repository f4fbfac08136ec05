#pragma once
#include "ModelGeometry.h"

class CM2Object;
class CSkinObject;

// Reads a parsed model and its skin as the formats mean them: a sub-mesh's
// k-th vertex is the model vertex that the skin's vertex list names at
// position firstVertex + k; a texture unit's texture number goes through
// the model's texture lookup. Where the list or the lookup has no usable
// entry, the position or the number itself stands. Ranges are cut to the
// tables, and a triangle is kept only when its three vertices are in the
// sub-mesh's vertices.
class CGeometryBuilder {
public:
    static void Build(const CM2Object& model, const CSkinObject& skin, Geometry::Model_t& geometry);
};
