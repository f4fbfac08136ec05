/*
 * Turns a model's geometry into plain arrays a renderer can upload: vertices, skinning, one index
 * list cut into batches, decoded images and bounds. Build clears the object, copies the vertices,
 * then walks the sub-meshes, appending their triangles and asking ImageFor for a picture number.
 * ImageFor decodes a texture at its first use and remembers the outcome in a table that lives for
 * one Build. MeasureBounds runs last because it reads the finished indices and vertices.
 */
#include "RenderModel.h"

#include "BLP2PNGObject.h"
#include "ModelObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept apart from -1, which records a texture that has no picture, so a failed one is neither
// fetched nor counted twice.
const int NotLooked = -2;

bool Finite(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

void CRenderModel::Clear()
{
    vertices.clear();
    skinning.clear();
    pose.Clear();
    indices.clear();
    batches.clear();
    images.clear();
    bounds = Render::Bounds_t();
    texturesMissing = 0;
}

void CRenderModel::Build(const Geometry::Model_t& model, const FetchTexture_t& fetch)
{
    Clear();
    vertices.resize(model.vertices.size());
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const Geometry::Vertex_t& from = model.vertices[i];
        Render::Vertex_t& to = vertices[i];
        to.position[0] = from.position.x;
        to.position[1] = from.position.y;
        to.position[2] = from.position.z;
        to.normal[0] = from.normal.x;
        to.normal[1] = from.normal.y;
        to.normal[2] = from.normal.z;
        to.texCoord[0] = from.texCoord.x;
        to.texCoord[1] = from.texCoord.y;
    }
    pose.Take(model);
    // A model without bones leaves skinning empty. Otherwise a bone index past the end becomes
    // bone 0 with weight 0: with 10 bones, index 12 would have no matrix to look up.
    if (!model.bones.empty()) {
        skinning.resize(model.vertices.size());
        for (size_t i = 0; i < model.vertices.size(); ++i) {
            const Geometry::Vertex_t& from = model.vertices[i];
            for (int k = 0; k < 4; ++k) {
                const bool known = from.boneIndices[k] < model.bones.size();
                skinning[i].bones[k] = known ? from.boneIndices[k] : 0;
                skinning[i].weights[k] = known ? from.boneWeights[k] : 0;
            }
        }
    }

    size_t total = 0;
    for (const Geometry::SubMesh_t& sub : model.subMeshes)
        total += sub.triangles.size() * 3;
    indices.reserve(total);

    std::vector<int> imageOfTexture(model.textures.size(), NotLooked);
    for (const Geometry::SubMesh_t& sub : model.subMeshes) {
        if (sub.triangles.empty())
            continue;
        Render::Batch_t batch;
        // Batches follow each other in indices: after a first one of two triangles (0 to 5), the
        // next starts at 6.
        batch.firstIndex = static_cast<uint32_t>(indices.size());
        batch.meshKey = sub.meshKey;
        batch.number = sub.number;
        batch.renderFlags = sub.renderFlags;
        batch.blendMode = sub.blendMode;
        // The triangles address the sub-mesh's vertices, which name model
        // vertices: the model's one array serves every sub-mesh.
        for (const auto& triangle : sub.triangles)
            for (uint16_t corner : triangle)
                indices.push_back(sub.vertices[corner]);
        batch.indexCount = static_cast<uint32_t>(indices.size()) - batch.firstIndex;
        batch.image = ImageFor(model, sub.texture, fetch, imageOfTexture);
        batches.push_back(batch);
    }
    MeasureBounds();
}

// The callback holds loaded by reference and serves only during this call; ReadTexture reports
// success as 0, which becomes true here.
void CRenderModel::Build(CModelObject& loaded)
{
    Geometry::Model_t model;
    loaded.LoadedGeometry(model);
    Build(model, [&loaded](const std::string& name, std::vector<unsigned char>& bytes) {
        return loaded.ReadTexture(name, bytes) == 0;
    });
}

int CRenderModel::ImageFor(const Geometry::Model_t& model, uint16_t texture, const FetchTexture_t& fetch,
                           std::vector<int>& imageOfTexture)
{
    if (texture >= model.textures.size())
        return -1;
    if (imageOfTexture[texture] != NotLooked)
        return imageOfTexture[texture];
    const Geometry::Texture_t& source = model.textures[texture];
    // A reference into the table, so setting it also records the result. It starts at -1, and the
    // early returns below leave that behind as the remembered failure.
    int& image = imageOfTexture[texture];
    image = -1;
    // A texture the game fills in has a name only when a display dressed it.
    if (source.name.empty())
        return image;
    std::vector<unsigned char> bytes;
    CBLP2PNGObject::Image_t decoded;
    // The tests run in this order: the size is checked before it is narrowed to 32 bits, and an
    // empty fetch function counts as a missing texture.
    if (!fetch || !fetch(source.name, bytes) || bytes.size() > CBLP2PNGObject::MaxFileSize ||
        CBLP2PNGObject().Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), decoded) != 0) {
        ++texturesMissing;
        return image;
    }
    Render::Image_t out;
    out.width = decoded.width;
    out.height = decoded.height;
    out.rgba = std::move(decoded.rgba);
    out.repeatU = (source.flags & Geometry::TextureWrapU) != 0;
    out.repeatV = (source.flags & Geometry::TextureWrapV) != 0;
    image = static_cast<int>(images.size());
    images.push_back(std::move(out));
    return image;
}

// Vertices with a coordinate that is not a number or infinite (damaged
// files) are drawn as the driver likes but never stretch the bounds.
void CRenderModel::MeasureBounds()
{
    bounds = Render::Bounds_t();
    for (uint32_t index : indices) {
        const float* p = vertices[index].position;
        if (!Finite(p))
            continue;
        for (int k = 0; k < 3; ++k) {
            // While the box is empty the first finite point sets both ends on the three axes; only
            // then is empty cleared.
            if (bounds.empty || p[k] < bounds.min[k])
                bounds.min[k] = p[k];
            if (bounds.empty || p[k] > bounds.max[k])
                bounds.max[k] = p[k];
        }
        bounds.empty = false;
    }
    if (bounds.empty)
        return;
    for (int k = 0; k < 3; ++k)
        bounds.centre[k] = bounds.min[k] / 2 + bounds.max[k] / 2;   // no overflow near the float limit
    // A second pass, since the centre is known only now. Squares are summed as doubles: a distance
    // of 1e20 squares to 1e40, beyond what a float holds.
    double farthest = 0;
    for (uint32_t index : indices) {
        const float* p = vertices[index].position;
        if (!Finite(p))
            continue;
        double squared = 0;
        for (int k = 0; k < 3; ++k)
            squared += double(p[k] - bounds.centre[k]) * double(p[k] - bounds.centre[k]);
        farthest = std::max(farthest, squared);
    }
    const float radius = static_cast<float>(std::sqrt(farthest));
    // A model that is a single point still gets a sphere to frame.
    bounds.radius = std::isfinite(radius) && radius > 0 ? radius : 1.0f;
}
