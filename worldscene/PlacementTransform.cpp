#include "PlacementTransform.h"

#include <cmath>

namespace PlacementTransform {

namespace {

using Quat = std::array<float, 4>;

float Finite(float value, float otherwise = 0.0f)
{
    return std::isfinite(value) ? value : otherwise;
}

Quat About(int axis, float degrees)
{
    const double half = Finite(degrees) * 3.14159265358979323846 / 360.0;
    Quat q{0, 0, 0, static_cast<float>(std::cos(half))};
    q[axis] = static_cast<float>(std::sin(half));
    return q;
}

Quat Times(const Quat& a, const Quat& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

} // namespace

std::array<float, 3> Position(const std::array<float, 3>& stored)
{
    return {MapCentre - Finite(stored[2]), Finite(stored[1]), Finite(stored[0]) - MapCentre};
}

std::array<float, 4> Rotation(const std::array<float, 3>& degrees)
{
    // In the records' axes (x east, y up, z south of the corner) the client
    // turns by b - 90 about y, then -a about z, then c about x; the records'
    // axes lie a quarter turn about y from the export axes, which makes the
    // first turn b - 180.
    Quat q = Times(About(1, Finite(degrees[1]) - 180.0f), About(2, -Finite(degrees[0])));
    q = Times(q, About(0, Finite(degrees[2])));
    const double length = std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
    for (float& c : q)
        c = static_cast<float>(c / length);
    return q;
}

Scene::Transform_t Of(const World::ModelPlacement_t& placement)
{
    Scene::Transform_t t;
    t.translation = Position(placement.position);
    t.rotation = Rotation(placement.rotation);
    const float scale = placement.scale > 0.0f && std::isfinite(placement.scale) ? placement.scale : 1.0f;
    t.scale = {scale, scale, scale};
    return t;
}

Scene::Transform_t Of(const World::BuildingPlacement_t& placement)
{
    Scene::Transform_t t;
    t.translation = Position(placement.position);
    t.rotation = Rotation(placement.rotation);
    return t;
}

} // namespace PlacementTransform
