// Preparing a loaded model for drawing, without GL: sub-meshes through
// their own vertices, each texture decoded once, plain parts for textures
// that cannot be had, and the bounds the camera frames.
#include "RenderModel.h"

#include "BLP2PNGObject.h"
#include "BlpFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

// Builds one small model holding a case for each thing Build has to sort out, then checks the
// vertices, index ranges, images and bounds that come out. SetUp fills the model and a map of
// encoded textures; Fetch wraps that map as the callback handed to Build and notes each name asked
// for. Tests that need another shape change the model first and call Build afterwards. A triangle
// corner counts within its sub-mesh's own vertex list, and that list in turn names model vertices.
Geometry::Vertex_t At(float x, float y, float z)
{
    Geometry::Vertex_t v;
    v.position = {x, y, z};
    v.normal = {0, 0, 1};
    v.texCoord = {x, y};
    return v;
}

// Corners in triangles are positions in vertices, not model indices. Every sub-mesh claims a
// texture unit, so a part that ends up plain does so because of its texture, not for want of a
// unit.
Geometry::SubMesh_t Sub(uint32_t key, uint16_t number, std::vector<uint32_t> vertices,
                        std::vector<std::array<uint16_t, 3>> triangles, uint16_t texture)
{
    Geometry::SubMesh_t sub;
    sub.meshKey = key;
    sub.number = number;
    sub.vertices = std::move(vertices);
    sub.triangles = std::move(triangles);
    sub.hasTextureUnit = true;
    sub.texture = texture;
    return sub;
}

class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = BlpFixtures::TestPicture(8, 4);
        blp["Tex\\Good.blp"] = BlpFixtures::Encode(picture, 8, 4, BlpFixtures::Encoding::Blp2Raw, 8, false);
        // The magic is right but only three bytes follow: the fetch succeeds and the decoder
        // fails, unlike Missing.blp, which the map does not hold.
        blp["Tex\\Broken.blp"] = {'B', 'L', 'P', '2', 1, 2, 3};

        // Each vertex can be told by its coordinates: number 5 lies at (5, 1, 0) with texCoord (5,
        // 1).
        for (int i = 0; i < 8; ++i)
            model.vertices.push_back(At(float(i), float(i % 2), 0));
        model.vertices.push_back(At(1000, 1000, 1000));   // used by no triangle
        // Only U wraps, so mixing up the two repeat flags would show in the image.
        model.textures = {{0, Geometry::TextureWrapU, "Tex\\Good.blp"},
                          {11, 0, ""},                  // filled in by the game
                          {0, 0, "Tex\\Missing.blp"},
                          {0, 0, "Tex\\Broken.blp"}};
        // The first two drawn parts share texture 0, which is what tests that it is decoded once.
        model.subMeshes = {Sub(0, 0, {0, 1, 2}, {{0, 1, 2}}, 0),
                           Sub(101, 1, {4, 5, 6, 7}, {{0, 1, 2}, {2, 3, 0}}, 0),
                           Sub(102, 2, {0, 2, 4}, {}, 0),   // no triangles: nothing to draw
                           Sub(201, 3, {1, 3, 5}, {{2, 1, 0}}, 1),
                           Sub(301, 4, {6, 7, 1}, {{0, 1, 2}}, 2),
                           Sub(401, 5, {2, 3, 6}, {{0, 1, 2}}, 3),
                           Sub(501, 6, {3, 4, 5}, {{0, 1, 2}}, 9)};   // past the texture table
    }

    CRenderModel::FetchTexture_t Fetch()
    {
        return [this](const std::string& name, std::vector<unsigned char>& bytes) {
            // Noted before the lookup, so names that are not found are recorded too. The list
            // grows over several Builds in one test.
            fetched.push_back(name);
            const auto found = blp.find(name);
            if (found == blp.end())
                return false;
            bytes = found->second;
            return true;
        };
    }

    Geometry::Model_t model;
    std::vector<unsigned char> picture;
    std::map<std::string, std::vector<unsigned char>> blp;
    std::vector<std::string> fetched;
};

TEST_F(RenderModelTest, SubMeshTrianglesAddressTheModelVerticesTheirOwnListNames)
{
    CRenderModel prepared;
    prepared.Build(model, Fetch());
    EXPECT_EQ(model.vertices.size(), prepared.Vertices().size());
    EXPECT_EQ(5.0f, prepared.Vertices()[5].position[0]);
    EXPECT_EQ(1.0f, prepared.Vertices()[5].texCoord[1]);

    const auto& batches = prepared.Batches();
    ASSERT_EQ(6u, batches.size()) << "the sub-mesh without triangles is left out";
    std::vector<uint16_t> numbers;
    std::vector<uint32_t> keys;
    for (const auto& batch : batches) {
        numbers.push_back(batch.number);
        keys.push_back(batch.meshKey);
    }
    // Numbers stay those of the model, with a gap at 2, so a batch's place is not its sub-mesh
    // number: batches[2] is number 3.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 3, 4, 5, 6}), numbers);
    EXPECT_EQ((std::vector<uint32_t>{0, 101, 201, 301, 401, 501}), keys);

    // All batches share one index list; each owns the indexCount entries from firstIndex on.
    const auto indices = [&](const Render::Batch_t& batch) {
        return std::vector<uint32_t>(prepared.Indices().begin() + batch.firstIndex,
                                     prepared.Indices().begin() + batch.firstIndex + batch.indexCount);
    };
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), indices(batches[0]));
    // The second triangle, corners {2, 3, 0} of the list {4, 5, 6, 7}, becomes 6, 7, 4.
    EXPECT_EQ((std::vector<uint32_t>{4, 5, 6, 6, 7, 4}), indices(batches[1]));
    // Corners {2, 1, 0} of {1, 3, 5}: the order is kept, since reversing it would turn the face
    // round.
    EXPECT_EQ((std::vector<uint32_t>{5, 3, 1}), indices(batches[2]));
}

TEST_F(RenderModelTest, EachTextureIsDecodedOnceAndTheOnesThatCannotBeHadLeavePlainParts)
{
    CRenderModel prepared;
    prepared.Build(model, Fetch());
    // The game's own texture is not looked for; the others once each.
    EXPECT_EQ((std::vector<std::string>{"Tex\\Good.blp", "Tex\\Missing.blp", "Tex\\Broken.blp"}), fetched);
    ASSERT_EQ(1u, prepared.Images().size());
    const Render::Image_t& image = prepared.Images()[0];
    EXPECT_EQ(8u, image.width);
    EXPECT_EQ(4u, image.height);
    EXPECT_EQ(picture, image.rgba);
    EXPECT_TRUE(image.repeatU);
    EXPECT_FALSE(image.repeatV);

    std::vector<int> images;
    for (const auto& batch : prepared.Batches())
        images.push_back(batch.image);
    // -1 marks a part without an image. The game's own texture, the two failed files and index 9
    // past the table all end up so, but only the two files that were tried count as missing.
    EXPECT_EQ((std::vector<int>{0, 0, -1, -1, -1, -1}), images);
    EXPECT_EQ(2u, prepared.TexturesMissing()) << "the missing and the undecodable file";

    // Without a fetcher every named texture is missing.
    prepared.Build(model, nullptr);
    // A second Build replaces the first result: the decoded image is gone and the count is 3, not
    // 2 + 3.
    EXPECT_TRUE(prepared.Images().empty());
    EXPECT_EQ(3u, prepared.TexturesMissing());
}

TEST_F(RenderModelTest, BoundsHoldTheDrawnVerticesOnlyAndIgnoreBrokenOnes)
{
    // Vertices 3 and 7 are both used by triangles, so only a look at their values can keep them
    // out.
    model.vertices[3].position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    model.vertices[7].position = {std::numeric_limits<float>::infinity(), 0, 0};
    CRenderModel prepared;
    prepared.Build(model, Fetch());
    const Render::Bounds_t& bounds = prepared.Bounds();
    ASSERT_FALSE(bounds.empty);
    // Vertices 0 to 6 less the broken 3: x 0..6, y 0..1, z 0; vertex 8 draws nothing.
    EXPECT_FLOAT_EQ(0, bounds.min[0]);
    EXPECT_FLOAT_EQ(6, bounds.max[0]);
    EXPECT_FLOAT_EQ(1, bounds.max[1]);
    EXPECT_FLOAT_EQ(3, bounds.centre[0]);
    EXPECT_FLOAT_EQ(0.5f, bounds.centre[1]);
    // Half the diagonal of the box: half extents 3, 0.5 and 0 give about 3.04.
    EXPECT_FLOAT_EQ(std::sqrt(9.0f + 0.25f), bounds.radius);
}

TEST_F(RenderModelTest, AModelWithoutTrianglesIsEmptyAndStillHasASphereToFrame)
{
    for (auto& sub : model.subMeshes)
        sub.triangles.clear();
    CRenderModel prepared;
    prepared.Build(model, Fetch());
    EXPECT_TRUE(prepared.Empty());
    EXPECT_TRUE(prepared.Bounds().empty);
    EXPECT_FLOAT_EQ(1.0f, prepared.Bounds().radius);
    // Textures are fetched for drawn parts only. This has to be checked before the next Build,
    // which asks for Good.blp.
    EXPECT_TRUE(fetched.empty());

    // All triangles on one point: a sphere of radius 1 about it.
    model.subMeshes[0].triangles = {{0, 0, 0}};
    prepared.Build(model, Fetch());
    EXPECT_FALSE(prepared.Bounds().empty);
    // The box has no extent here, so half its diagonal would be 0 and leave the camera nothing to
    // frame.
    EXPECT_FLOAT_EQ(1.0f, prepared.Bounds().radius);
}

} // namespace
