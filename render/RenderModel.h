#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BonePose.h"
#include "ModelGeometry.h"

class CModelObject;

// What the renderer draws of a loaded model, made ready without any GL: one
// vertex array for the whole model, each sub-mesh's triangles as indices
// into it (through the sub-mesh's own vertices), its material, the decoded
// textures and the bounds a camera frames.
namespace Render {

struct Vertex_t {
    float position[3];
    float normal[3];
    float texCoord[2];
};

// A decoded texture: width * height pixels, R, G, B, A, rows top to bottom
// (the model's texture coordinate v = 0 is the top row).
struct Image_t {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    bool repeatU = false;   // else clamped at the edges
    bool repeatV = false;
};

// How a vertex follows the bones: up to four bones, weights 0 to 255 (all
// zero: it stays where it is).
struct Skin_t {
    uint8_t bones[4];
    uint8_t weights[4];
};

// One sub-mesh as drawn.
struct Batch_t {
    uint32_t firstIndex = 0;   // in indices
    uint32_t indexCount = 0;
    uint32_t meshKey = 0;
    uint16_t number = 0;       // position in the skin's sub-mesh table
    int image = -1;            // position in images; -1: drawn in a plain colour
    uint16_t renderFlags = 0;  // Geometry::Render* bits
    uint16_t blendMode = 0;    // Geometry::Blend* and the additive and modulating modes after them
};

// The box around every vertex a triangle uses, and the sphere about its
// centre that holds them all.
struct Bounds_t {
    bool empty = true;
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    float centre[3] = {0, 0, 0};
    float radius = 1.0f;
};

} // namespace Render

class CRenderModel {
public:
    // The stored (BLP) bytes of a texture by the name the model stores;
    // false when none are to be had.
    using FetchTexture_t = std::function<bool(const std::string& name, std::vector<unsigned char>& bytes)>;

    // Takes the model's sub-meshes in skin order (those without a triangle
    // are left out) and decodes each texture they use once. A texture the
    // game fills in (skins, hair...) without a name, one that cannot be
    // fetched or decoded leaves its sub-meshes plain; one the game fills in
    // is drawn when a display named it (CModelObject::SetTypedTextures).
    void Build(const Geometry::Model_t& model, const FetchTexture_t& fetch);
    // The same for what the model library loaded, its textures read from
    // the archives as its exports read them.
    void Build(CModelObject& loaded);
    void Clear();

    bool Empty() const { return batches.empty(); }
    const std::vector<Render::Vertex_t>& Vertices() const { return vertices; }
    // By vertex; a bone index the model lacks carries no weight.
    const std::vector<Render::Skin_t>& Skinning() const { return skinning; }
    size_t Bones() const { return pose.Bones(); }
    // The model's bones and sequences, to pose it (SetBones of the renderer).
    const CBonePose& Pose() const { return pose; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<Render::Batch_t>& Batches() const { return batches; }
    const std::vector<Render::Image_t>& Images() const { return images; }
    const Render::Bounds_t& Bounds() const { return bounds; }
    // Named file textures the sub-meshes use that could not be had.
    unsigned TexturesMissing() const { return texturesMissing; }

private:
    int ImageFor(const Geometry::Model_t& model, uint16_t texture, const FetchTexture_t& fetch,
                 std::vector<int>& imageOfTexture);
    void MeasureBounds();

    std::vector<Render::Vertex_t> vertices;
    std::vector<Render::Skin_t> skinning;
    CBonePose pose;
    std::vector<uint32_t> indices;
    std::vector<Render::Batch_t> batches;
    std::vector<Render::Image_t> images;
    Render::Bounds_t bounds;
    unsigned texturesMissing = 0;
};
