#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// A camera that circles a model: it looks at the centre of the model's
// bounds from the model's front (its +X axis) with Z up, far enough for the
// bounding sphere to fill 90% of the view's smaller side. Yaw turns it about
// the Z axis through the centre, pitch raises it (90 degrees looks straight
// down); pan shifts the view sideways and zoom brings it closer.
class COrbitCamera {
public:
    // Fraction of the view's smaller side the bounding sphere fills unzoomed.
    static constexpr float Fill = 0.9f;
    // Field of view across the smaller side, in degrees.
    static constexpr float FieldOfView = 40.0f;

    void Frame(const glm::vec3& centre, float radius);
    // Back to the framing: no turn, no pan, no zoom.
    void Reset();

    void SetAngles(float yawDegrees, float pitchDegrees);
    // Adds to the angles; pitch stays within [-90, 90].
    void Turn(float yawDegrees, float pitchDegrees);
    // Shifts the view by fractions of its smaller side (right and up).
    void Pan(float right, float up);
    // factor > 1 comes closer; the zoom stays within [1/20, 50].
    void Zoom(float factor);

    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    float ZoomFactor() const { return zoom; }
    glm::vec3 Centre() const { return centre; }
    float Radius() const { return radius; }

    // Where the camera stands, and the distance from it to the centre.
    glm::vec3 Eye() const;
    float Distance() const;
    glm::mat4 View() const;
    glm::mat4 Projection(int width, int height) const;

private:
    glm::vec3 centre{0.0f};
    float radius = 1.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float zoom = 1.0f;
    float panRight = 0.0f;   // in world units at the centre's distance
    float panUp = 0.0f;
};
