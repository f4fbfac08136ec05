// The camera's framing: from the model's front (+X) with Z up, the bounding
// sphere filling 90% of the smaller side whatever the picture's shape; yaw
// about Z, pitch up to looking straight down; pan and zoom.
#include "OrbitCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace {

struct Shape_t {
    int width;
    int height;
};

// Where a point lands, in pixels from the picture's centre (x right, y up).
glm::vec2 Project(const COrbitCamera& camera, const Shape_t& shape, const glm::vec3& point)
{
    const glm::vec4 clip = camera.Projection(shape.width, shape.height) * camera.View() * glm::vec4(point, 1.0f);
    return glm::vec2(clip.x / clip.w * shape.width / 2, clip.y / clip.w * shape.height / 2);
}

// The farthest any point of the sphere's surface lands from the picture's
// centre, as a fraction of half the smaller side.
float Outline(const COrbitCamera& camera, const Shape_t& shape)
{
    float farthest = 0;
    const int steps = 180;
    for (int a = 0; a <= steps; ++a)
        for (int b = 0; b < 2 * steps; ++b) {
            const float theta = float(M_PI) * a / steps, phi = float(M_PI) * b / steps;
            const glm::vec3 direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                      std::cos(theta));
            const glm::vec2 at = Project(camera, shape, camera.Centre() + direction * camera.Radius());
            farthest = std::max(farthest, glm::length(at));
        }
    return farthest / (std::min(shape.width, shape.height) / 2.0f);
}

class FramingTest : public ::testing::TestWithParam<Shape_t> {};

TEST_P(FramingTest, TheBoundingSphereFillsNinetyPercentOfTheSmallerSide)
{
    COrbitCamera camera;
    camera.Frame(glm::vec3(3, -2, 7), 2.5f);
    for (const auto& angles : {std::pair<float, float>{0, 0}, {35, 20}, {-120, -60}, {200, 90}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << angles.first << " pitch " << angles.second);
        camera.SetAngles(angles.first, angles.second);
        EXPECT_NEAR(0.9f, Outline(camera, GetParam()), 0.004f);
        // The centre of the bounds is the centre of the picture.
        EXPECT_NEAR(0.0f, glm::length(Project(camera, GetParam(), camera.Centre())), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FramingTest, ::testing::Values(Shape_t{512, 512}, Shape_t{400, 300}, Shape_t{90, 640}));

TEST(OrbitCameraTest, LooksFromTheFrontWithZUpAndYawTurnsAboutZ)
{
    COrbitCamera camera;
    camera.Frame(glm::vec3(1, 2, 3), 1.0f);
    const Shape_t shape{100, 100};
    const glm::vec3 eye = camera.Eye() - camera.Centre();
    EXPECT_GT(eye.x, 0);
    EXPECT_NEAR(0, eye.y, 1e-5f);
    EXPECT_NEAR(0, eye.z, 1e-5f);
    // Seen from +X with Z up, +Y lies to the right and +Z above.
    const glm::vec2 right = Project(camera, shape, camera.Centre() + glm::vec3(0, 0.5f, 0));
    const glm::vec2 up = Project(camera, shape, camera.Centre() + glm::vec3(0, 0, 0.5f));
    EXPECT_GT(right.x, 5);
    EXPECT_NEAR(0, right.y, 1e-3f);
    EXPECT_GT(up.y, 5);
    EXPECT_NEAR(0, up.x, 1e-3f);

    camera.SetAngles(90, 0);
    const glm::vec3 turned = glm::normalize(camera.Eye() - camera.Centre());
    EXPECT_NEAR(1, turned.y, 1e-5f);
    camera.SetAngles(0, 90);
    const glm::vec3 above = glm::normalize(camera.Eye() - camera.Centre());
    EXPECT_NEAR(1, above.z, 1e-5f);
    // Straight down, the model's front is at the bottom of the picture.
    EXPECT_LT(Project(camera, shape, camera.Centre() + glm::vec3(0.5f, 0, 0)).y, -5);
    camera.SetAngles(0, 30);
    EXPECT_NEAR(std::sin(30 * M_PI / 180), glm::normalize(camera.Eye() - camera.Centre()).z, 1e-5f);
}

TEST(OrbitCameraTest, PitchStopsAtStraightUpAndDownAndResetReturnsToTheFront)
{
    COrbitCamera camera;
    camera.Frame(glm::vec3(0), 1.0f);
    camera.Turn(30, 200);
    EXPECT_FLOAT_EQ(90, camera.Pitch());
    camera.Turn(0, -500);
    EXPECT_FLOAT_EQ(-90, camera.Pitch());
    camera.Zoom(2);
    camera.Pan(0.1f, 0.1f);
    camera.Reset();
    EXPECT_FLOAT_EQ(0, camera.Yaw());
    EXPECT_FLOAT_EQ(0, camera.Pitch());
    EXPECT_FLOAT_EQ(1, camera.ZoomFactor());
    EXPECT_NEAR(0.0f, glm::length(Project(camera, {64, 64}, camera.Centre())), 1e-4f);
}

TEST(OrbitCameraTest, ZoomScalesTheOutlineAndPanMovesTheCentreByFractionsOfTheSmallerSide)
{
    COrbitCamera camera;
    camera.Frame(glm::vec3(0, 0, 5), 3.0f);
    const Shape_t shape{300, 200};
    const float before = Outline(camera, shape);
    camera.Zoom(1.5f);
    EXPECT_GT(Outline(camera, shape), before * 1.4f);
    camera.Reset();
    camera.Pan(0.25f, -0.1f);
    const glm::vec2 centre = Project(camera, shape, camera.Centre());
    EXPECT_NEAR(0.25f * 200, centre.x, 0.5f);
    EXPECT_NEAR(-0.1f * 200, centre.y, 0.5f);
}

} // namespace
