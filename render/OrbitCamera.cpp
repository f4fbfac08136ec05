#include "OrbitCamera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Half the field of view across the smaller side, as a tangent.
float HalfTangent()
{
    return std::tan(glm::radians(COrbitCamera::FieldOfView) / 2);
}

} // namespace

void COrbitCamera::Frame(const glm::vec3& sphereCentre, float sphereRadius)
{
    centre = sphereCentre;
    radius = std::isfinite(sphereRadius) && sphereRadius > 0 ? sphereRadius : 1.0f;
    Reset();
}

void COrbitCamera::Reset()
{
    yaw = pitch = 0.0f;
    zoom = 1.0f;
    panRight = panUp = 0.0f;
}

void COrbitCamera::SetAngles(float yawDegrees, float pitchDegrees)
{
    yaw = 0.0f;
    pitch = 0.0f;
    Turn(yawDegrees, pitchDegrees);
}

void COrbitCamera::Turn(float yawDegrees, float pitchDegrees)
{
    if (std::isfinite(yawDegrees))
        yaw = std::fmod(yaw + yawDegrees, 360.0f);
    if (std::isfinite(pitchDegrees))
        pitch = std::clamp(pitch + pitchDegrees, -90.0f, 90.0f);
}

void COrbitCamera::Pan(float right, float up)
{
    // A fraction of the smaller side is this many world units at the centre.
    const float side = 2 * Distance() * HalfTangent();
    if (std::isfinite(right) && std::isfinite(up)) {
        panRight += right * side;
        panUp += up * side;
    }
}

void COrbitCamera::Zoom(float factor)
{
    if (std::isfinite(factor) && factor > 0)
        zoom = std::clamp(zoom * factor, 0.05f, 50.0f);
}

float COrbitCamera::Distance() const
{
    // The sphere's outline seen from distance d has the angular radius
    // asin(r / d); its tangent is to be Fill times the half view's.
    const float outline = std::atan(Fill * HalfTangent());
    return radius / std::sin(outline) / zoom;
}

glm::vec3 COrbitCamera::Eye() const
{
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const glm::vec3 toEye(std::cos(p) * std::cos(y), std::cos(p) * std::sin(y), std::sin(p));
    return centre + toEye * Distance();
}

glm::mat4 COrbitCamera::View() const
{
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // Up turns with the pitch, so looking straight down still has one.
    const glm::vec3 up(-std::sin(p) * std::cos(y), -std::sin(p) * std::sin(y), std::cos(p));
    const glm::mat4 look = glm::lookAt(Eye(), centre, up);
    return glm::translate(glm::mat4(1.0f), glm::vec3(panRight, panUp, 0.0f)) * look;
}

glm::mat4 COrbitCamera::Projection(int width, int height) const
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The field of view holds across the smaller side.
    float vertical = glm::radians(FieldOfView);
    if (aspect < 1.0f)
        vertical = 2 * std::atan(HalfTangent() / aspect);
    const float distance = Distance();
    // Near and far hold the sphere and the ground grid around it (two
    // radii out) with depth to spare.
    const float farPlane = distance + 4 * radius;
    const float nearPlane = std::max(distance - 4 * radius, farPlane / 2000.0f);
    return glm::perspective(vertical, aspect, nearPlane, farPlane);
}
