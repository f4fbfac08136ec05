/*
 * Flattens a node tree into one list of vertices and sub-meshes. ToModel first gives the stored
 * textures their model numbers, with a nameless texture after them, then walks the nodes once,
 * composing each node's placement with its parent's finished one. The primitives a node draws go
 * through that placement by way of Apply and Rotate and are then turned into the model's axes. The
 * single pass relies on parents standing before their children in scene.nodes, the order in which
 * PlaceBuilding adds them.
 */
#include "SceneFlattener.h"

#include <array>
#include <cctype>
#include <map>

namespace {

using Vec3 = std::array<float, 3>;
using Quat = std::array<float, 4>;

// A rigid placement with uniform scale: p' = t + s * R(q) p.
struct Placement_t {
    Vec3 t{0, 0, 0};
    Quat q{0, 0, 0, 1};
    float s = 1.0f;
};

// Rotates without building a matrix; q must have unit length, as nothing here normalizes it. A
// quarter turn about Y, q = (0, 0.7071, 0, 0.7071), takes (1, 0, 0) to (0, 0, -1): c is (0, 0,
// -0.7071) and cc is (-0.5, 0, 0).
Vec3 Rotate(const Quat& q, const Vec3& v)
{
    // v + 2w (u x v) + 2 u x (u x v), u the quaternion's vector part.
    const Vec3 u = {q[0], q[1], q[2]};
    const Vec3 c = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const Vec3 cc = {u[1] * c[2] - u[2] * c[1], u[2] * c[0] - u[0] * c[2], u[0] * c[1] - u[1] * c[0]};
    return {v[0] + 2 * (q[3] * c[0] + cc[0]), v[1] + 2 * (q[3] * c[1] + cc[1]), v[2] + 2 * (q[3] * c[2] + cc[2])};
}

// The Hamilton product: the result turns by b first and then by a, so a parent's rotation goes on
// the left. Swapping the arguments generally gives another rotation.
Quat Times(const Quat& a, const Quat& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

Vec3 Apply(const Placement_t& p, const Vec3& v)
{
    const Vec3 r = Rotate(p.q, v);
    return {p.t[0] + p.s * r[0], p.t[1] + p.s * r[1], p.t[2] + p.s * r[2]};
}

bool IsStoredTexture(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".blp";
}

} // namespace

Geometry::Model_t CSceneFlattener::ToModel(const Scene::Scene_t& scene)
{
    Geometry::Model_t model;
    model.name = scene.name;
    // Keyed by the scene's image number, since skipped images make the two numberings differ: if
    // image 0 is baked and image 1 stored, image 1 becomes texture 0.
    std::map<int, uint16_t> textureOfImage;
    for (size_t i = 0; i < scene.images.size(); ++i) {
        if (!IsStoredTexture(scene.images[i].textureName))
            continue;
        Geometry::Texture_t texture;
        texture.name = scene.images[i].textureName;
        texture.flags = Geometry::TextureWrapU | Geometry::TextureWrapV;
        textureOfImage[static_cast<int>(i)] = static_cast<uint16_t>(model.textures.size());
        model.textures.push_back(texture);
    }
    // A plain texture for parts without one: the renderer draws a texture
    // without a name plain.
    const uint16_t plain = static_cast<uint16_t>(model.textures.size());
    model.textures.push_back(Geometry::Texture_t());

    std::vector<Placement_t> placements(scene.nodes.size());
    for (size_t n = 0; n < scene.nodes.size(); ++n) {
        const Scene::Node_t& node = scene.nodes[n];
        Placement_t own;
        own.t = node.transform.translation;
        own.q = node.transform.rotation;
        // Only the first scale component is used, so node scales must be uniform; Placement_t
        // cannot hold a stretched one.
        own.s = node.transform.scale[0];
        Placement_t& world = placements[n];
        // A parent at or after n has no finished placement yet, so such a node is treated as a
        // root.
        if (node.parent >= 0 && static_cast<size_t>(node.parent) < n) {
            const Placement_t& up = placements[node.parent];
            world.t = Apply(up, own.t);
            world.q = Times(up.q, own.q);
            world.s = up.s * own.s;
        } else {
            world = own;
        }
        // An instance draws the other node's primitives under its own placement; the placement of
        // the node it points to plays no part.
        const int held = node.instanceOf >= 0 && static_cast<size_t>(node.instanceOf) < scene.nodes.size()
                             ? node.instanceOf
                             : static_cast<int>(n);
        for (const Scene::Primitive_t& p : scene.nodes[held].primitives) {
            const size_t count = p.positions.size() / 3;
            // Triangles hold 16-bit vertex numbers local to the sub-mesh, so larger primitives are
            // left out whole.
            if (count == 0 || count > 65535 || p.indices.size() < 3)
                continue;
            Geometry::SubMesh_t sub;
            sub.number = static_cast<uint16_t>(model.subMeshes.size());
            sub.hasTextureUnit = true;
            sub.texture = plain;
            if (p.material >= 0 && static_cast<size_t>(p.material) < scene.materials.size()) {
                const Scene::Material_t& material = scene.materials[p.material];
                const auto found = textureOfImage.find(material.image);
                if (found != textureOfImage.end())
                    sub.texture = found->second;
                if (material.alpha == Scene::AlphaMode::Mask)
                    sub.blendMode = Geometry::BlendAlphaKey;
                else if (material.alpha == Scene::AlphaMode::Blend)
                    sub.blendMode = Geometry::BlendAlpha;
                if (material.doubleSided)
                    sub.renderFlags |= Geometry::RenderTwoSided;
            }
            // sub.vertices maps the local numbers to the model's list: with 100 vertices already
            // there, local vertex 2 is entry 102.
            const uint32_t first = static_cast<uint32_t>(model.vertices.size());
            for (size_t v = 0; v < count; ++v) {
                const Vec3 at = Apply(world, {p.positions[v * 3], p.positions[v * 3 + 1], p.positions[v * 3 + 2]});
                // Normals take the rotation only, since a shift and a uniform scale leave
                // directions alone. Without a full set of normals, straight up stands in.
                const Vec3 normal = p.normals.size() == count * 3
                                        ? Rotate(world.q, {p.normals[v * 3], p.normals[v * 3 + 1], p.normals[v * 3 + 2]})
                                        : Vec3{0, 1, 0};
                Geometry::Vertex_t vertex;
                // Y up back to the model's Z up: (x, y, z) from (x, -z, y).
                vertex.position = {at[0], -at[2], at[1]};
                vertex.normal = {normal[0], -normal[2], normal[1]};
                if (p.texCoords.size() == count * 2)
                    vertex.texCoord = {p.texCoords[v * 2], p.texCoords[v * 2 + 1]};
                model.vertices.push_back(vertex);
                sub.vertices.push_back(first + static_cast<uint32_t>(v));
            }
            for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
                if (p.indices[i] >= count || p.indices[i + 1] >= count || p.indices[i + 2] >= count)
                    continue;
                sub.triangles.push_back({static_cast<uint16_t>(p.indices[i]), static_cast<uint16_t>(p.indices[i + 1]),
                                         static_cast<uint16_t>(p.indices[i + 2])});
            }
            if (!sub.triangles.empty())
                model.subMeshes.push_back(std::move(sub));
        }
    }
    return model;
}
