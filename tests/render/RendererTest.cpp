// Drawing without a window: one square facing the camera, half of its
// texture opaque and half see-through, drawn with each render flag and
// blend mode and read back pixel by pixel.
#include "BlpFixtures.h"
#include "OrbitCamera.h"
#include "RenderModel.h"
#include "ThumbnailRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Draws one square through the thumbnail renderer and compares the pixels read back into picture.
// Square builds the geometry, Prepare gives it a 4 by 4 texture, and Draw or DrawWith leaves Side
// by Side RGBA pixels for At, LeftHalf and RightHalf to read. One renderer, started once for the
// suite, serves all the tests, so each draw brings its own model and size. A test has to draw
// before it reads a pixel, since picture starts out empty.
const int Side = 128;
// Texels: the left half opaque red, the right half green at half alpha.
const std::array<uint8_t, 4> Left = {200, 40, 40, 255};
// The alpha of 128 tells the blend modes apart: opaque turns it into 255, the alpha key into 0,
// and blending leaves it at 128.
const std::array<uint8_t, 4> Right = {40, 200, 40, 128};

using Pixel = std::array<uint8_t, 4>;

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        thumbnails.reset(new CThumbnailRenderer);
        std::string error;
        // The outcome is kept for SetUp to assert on: a fatal failure there skips the test body,
        // so no test draws with a renderer that did not start.
        started = thumbnails->Start(error);
        startError = error;
    }
    static void TearDownTestSuite() { thumbnails.reset(); }

    void SetUp() override { ASSERT_TRUE(started) << startError; }

    // The square x = 0, |y|, |z| <= 1, facing +X (towards the camera) or,
    // wound the other way, away from it.
    static Geometry::Model_t Square(uint16_t renderFlags, uint16_t blendMode, bool facingAway = false)
    {
        Geometry::Model_t model;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            Geometry::Vertex_t v;
            v.position = {0, corner[0], corner[1]};
            v.normal = {facingAway ? -1.0f : 1.0f, 0, 0};
            // Y = -1 gives u = 0 and z = 1 gives v = 0, so the texture's left half shows on the
            // picture's left and its first row at the top.
            v.texCoord = {(corner[0] + 1) / 2, (1 - corner[1]) / 2};
            model.vertices.push_back(v);
        }
        model.textures = {{0, 0, "Square.blp"}};
        Geometry::SubMesh_t sub;
        sub.vertices = {0, 1, 2, 3};
        // Seen from +X, with Y to the right and Z up, {0, 1, 2} runs counter-clockwise, which is
        // the front. Swapping the last two corners turns the face away without moving a vertex.
        sub.triangles = facingAway ? std::vector<std::array<uint16_t, 3>>{{0, 2, 1}, {0, 3, 2}}
                                   : std::vector<std::array<uint16_t, 3>>{{0, 1, 2}, {0, 2, 3}};
        sub.hasTextureUnit = true;
        sub.renderFlags = renderFlags;
        sub.blendMode = blendMode;
        model.subMeshes = {sub};
        return model;
    }

    static CRenderModel Prepare(const Geometry::Model_t& model)
    {
        std::vector<unsigned char> rgba;
        // Columns 0 and 1 are red, 2 and 3 green, the same in each of the four rows.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                rgba.insert(rgba.end(), x < 2 ? Left.begin() : Right.begin(), x < 2 ? Left.end() : Right.end());
        const auto blp = BlpFixtures::Encode(rgba, 4, 4, BlpFixtures::Encoding::Blp2Raw, 8, false);
        CRenderModel prepared;
        // The name is ignored: whatever texture the model asks for, it gets this picture.
        prepared.Build(model, [&](const std::string&, std::vector<unsigned char>& bytes) {
            bytes = blp;
            return true;
        });
        return prepared;
    }

    // Returns nothing because ASSERT_TRUE leaves the function with a plain return, which a
    // function with a result would not compile with.
    void Draw(const Geometry::Model_t& model)
    {
        CThumbnailRenderer::View_t view;
        view.width = view.height = Side;
        std::string error;
        ASSERT_TRUE(thumbnails->Render(Prepare(model), view, picture, error)) << error;
    }

    // Draws with options of its own, through the renderer the window uses.
    void DrawWith(const Geometry::Model_t& model, const CModelRenderer::DrawOptions_t& options)
    {
        std::string error;
        ASSERT_TRUE(thumbnails->Context().SetSize(Side, Side, 1, error)) << error;
        const CRenderModel prepared = Prepare(model);
        COrbitCamera camera;
        // The square is centred on the origin, so only its radius is taken from the bounds: the
        // half extents 0, 1 and 1 give about 1.41.
        camera.Frame(glm::vec3(0), prepared.Bounds().radius);
        // The model has to be set before Draw, and the pixels read before anything else is drawn.
        // ClearModel then leaves the shared renderer without this test's model.
        thumbnails->Renderer().SetModel(prepared);
        thumbnails->Renderer().Draw(camera, Side, Side, options);
        thumbnails->Context().ReadPixels(picture);
        thumbnails->Renderer().ClearModel();
    }

    Pixel At(int x, int y) const
    {
        // Four bytes per pixel, row after row: At(45, 64) starts at byte (64 * 128 + 45) * 4 =
        // 32948. Both coordinates have to lie in 0 to Side - 1, as nothing checks them.
        const size_t i = (static_cast<size_t>(y) * Side + x) * 4;
        return {picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
    }
    // A quarter of the square in from its left and its right edge (the
    // square spans 60% of the picture's width).
    Pixel LeftHalf() const { return At(Side / 2 - Side * 3 / 20, Side / 2); }
    // 128 * 3 / 20 is 19 in whole numbers, so the two points are x = 45 and x = 83. Each falls
    // between two texel columns of equal colour, so filtering cannot mix red with green.
    Pixel RightHalf() const { return At(Side / 2 + Side * 3 / 20, Side / 2); }

    static std::unique_ptr<CThumbnailRenderer> thumbnails;
    static bool started;
    static std::string startError;
    std::vector<uint8_t> picture;
};

std::unique_ptr<CThumbnailRenderer> RendererTest::thumbnails;
bool RendererTest::started = false;
std::string RendererTest::startError;

::testing::AssertionResult Near(const Pixel& pixel, int r, int g, int b, int a, int tolerance = 3)
{
    // The tolerance holds for each channel by itself, alpha included, and a difference equal to it
    // still passes; 0 asks for an exact match.
    const int want[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c)
        if (std::abs(pixel[c] - want[c]) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                                 << int(pixel[2]) << ", " << int(pixel[3]) << ") is not near (" << r
                                                 << ", " << g << ", " << b << ", " << a << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(RendererTest, OpaqueSubMeshesIgnoreTheTexturesAlphaAndTheBackgroundStaysClear)
{
    Draw(Square(0, Geometry::BlendOpaque));
    EXPECT_EQ(255, LeftHalf()[3]);
    EXPECT_EQ(255, RightHalf()[3]);
    // Lighting scales red and green alike, so the test compares the two with each other: the
    // texel's 200 to 40 leaves ample room above a factor of 2.
    EXPECT_GT(LeftHalf()[0], 2 * LeftHalf()[1]);
    EXPECT_GT(RightHalf()[1], 2 * RightHalf()[0]);
    for (const Pixel& corner : {At(0, 0), At(Side - 1, 0), At(0, Side - 1), At(Side - 1, Side - 1)})
        EXPECT_TRUE(Near(corner, 0, 0, 0, 0, 0));
}

TEST_F(RendererTest, UnlitSubMeshesShowTheirTexelsAsTheyAreAndLitOnesAreShaded)
{
    Draw(Square(Geometry::RenderUnlit, Geometry::BlendOpaque));
    EXPECT_TRUE(Near(LeftHalf(), Left[0], Left[1], Left[2], 255));
    Draw(Square(0, Geometry::BlendOpaque));
    const Pixel lit = LeftHalf();
    // Darker than the texel by more than 5 steps, yet above half of it: red has to land between
    // 101 and 194.
    EXPECT_LT(lit[0], Left[0] - 5);
    EXPECT_GT(lit[0], Left[0] / 2);
    // The shade keeps the colour's hue.
    EXPECT_NEAR(double(lit[0]) / lit[1], double(Left[0]) / Left[1], 0.3);
}

TEST_F(RendererTest, AlphaKeyDropsSeeThroughTexelsAndAlphaBlendingKeepsTheirCoverage)
{
    Draw(Square(Geometry::RenderUnlit, Geometry::BlendAlphaKey));
    EXPECT_TRUE(Near(LeftHalf(), Left[0], Left[1], Left[2], 255));
    // The texel's alpha of 128 is about 0.5, so the key's cut-off lies above that. The dropped
    // texel leaves no trace, not even in the colour channels.
    EXPECT_TRUE(Near(RightHalf(), 0, 0, 0, 0, 0));

    // Over the clear background the picture keeps the texel's colour with
    // its alpha.
    Draw(Square(Geometry::RenderUnlit, Geometry::BlendAlpha));
    EXPECT_TRUE(Near(LeftHalf(), Left[0], Left[1], Left[2], 255));
    // The colour is not multiplied by its alpha: that would read about (20, 100, 20) instead of
    // (40, 200, 40).
    EXPECT_TRUE(Near(RightHalf(), Right[0], Right[1], Right[2], Right[3], 4));
}

TEST_F(RendererTest, BackFacesAreCulledUnlessTheSubMeshIsTwoSided)
{
    Draw(Square(0, Geometry::BlendOpaque, true));
    // Every fourth pixel in both directions, over the whole picture, so a square drawn in the
    // wrong place would be noticed too.
    for (int y = 0; y < Side; y += 4)
        for (int x = 0; x < Side; x += 4)
            ASSERT_EQ(0, At(x, y)[3]) << x << ", " << y;

    Draw(Square(Geometry::RenderTwoSided, Geometry::BlendOpaque, true));
    EXPECT_EQ(255, LeftHalf()[3]);
    // Still red on the left: the turned square keeps its positions and texture coordinates, so
    // nothing is mirrored.
    EXPECT_GT(LeftHalf()[0], 2 * LeftHalf()[1]);
}

TEST_F(RendererTest, HiddenSubMeshesAreLeftOutAndWithoutTexturesPartsArePlainGrey)
{
    CModelRenderer::DrawOptions_t options;
    options.background[0] = 0.2f;
    options.background[3] = 1.0f;
    options.hidden = {true};
    DrawWith(Square(0, Geometry::BlendOpaque), options);
    // 0.2 * 255 is 51. The middle shows the same background as the corner, so the hidden square
    // left nothing behind.
    EXPECT_TRUE(Near(LeftHalf(), 51, 0, 0, 255, 1));
    EXPECT_TRUE(Near(At(0, 0), 51, 0, 0, 255, 1));

    // An empty list hides nothing.
    options.hidden.clear();
    options.textures = false;
    DrawWith(Square(0, Geometry::BlendAlphaKey), options);
    const Pixel plain = RightHalf();
    // The background's red is only 51 and its green 0, so an equal grey above 100 has to come from
    // the square.
    EXPECT_GT(plain[0], 100);
    EXPECT_EQ(plain[0], plain[1]);
    EXPECT_EQ(plain[1], plain[2]);
    EXPECT_EQ(plain, LeftHalf()) << "without its texture nothing is keyed out";
}

TEST_F(RendererTest, WireframeDrawsTheEdgesOnlyAndAnEmptyModelLeavesThePictureClear)
{
    CModelRenderer::DrawOptions_t options;
    options.wireframe = true;
    DrawWith(Square(Geometry::RenderUnlit, Geometry::BlendOpaque), options);
    // The diagonal shared by the two triangles crosses the picture's centre, 19 pixels to the
    // right of this point at its height.
    EXPECT_EQ(0, LeftHalf()[3]) << "inside a triangle";
    size_t covered = 0;
    for (size_t i = 3; i < picture.size(); i += 4)
        covered += picture[i] != 0;
    EXPECT_GT(covered, 100u);
    // A tenth of 128 * 128 pixels is 1638. The filled square, about 77 pixels wide, would cover
    // some 5900, its four sides and diagonal only a few hundred.
    EXPECT_LT(covered, picture.size() / 4 / 10);

    // A model with nothing in it still has to render successfully; Draw asserts that before the
    // pixels are looked at.
    Draw(Geometry::Model_t());
    for (size_t i = 0; i < picture.size(); ++i)
        ASSERT_EQ(0, picture[i]) << i;
}

} // namespace
