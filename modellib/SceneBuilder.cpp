#include "SceneBuilder.h"

#include "ModelNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

using Vec3 = std::array<float, 3>;

float Finite(float value, float otherwise = 0.0f)
{
    return std::isfinite(value) ? value : otherwise;
}

// The model's Z-up axes to Y up.
Vec3 Turn(const vec3d& v)
{
    return {Finite(v.x), Finite(v.z), -Finite(v.y)};
}

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Unit length, or false for a vector of (nearly) no length.
bool Normalise(Vec3& v)
{
    const double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (!(length > 1e-12) || !std::isfinite(length))
        return false;
    for (float& c : v)
        c = static_cast<float>(c / length);
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Names for the textures the game fills in itself, by type.
std::string TypeName(uint32_t type)
{
    static const char* const names[] = {"FileTexture", "Skin", "ObjectSkin", "WeaponBlade", "WeaponHandle",
                                        "Environment", "CharacterHair", "CharacterFacialHair", "SkinExtra",
                                        "UISkin", "TaurenMane", "MonsterSkin1", "MonsterSkin2", "MonsterSkin3",
                                        "ItemIcon"};
    if (type < sizeof(names) / sizeof(names[0]))
        return names[type];
    return "TextureType" + std::to_string(type);
}

// Makes names unique within one set: the second "Skin" becomes "Skin_2".
class CUniqueNames {
public:
    explicit CUniqueNames(bool ignoreCase) : ignoreCase(ignoreCase) {}
    std::string Take(const std::string& wanted, const std::string& suffix = std::string())
    {
        std::string name = wanted + suffix;
        for (int n = 2; !used.insert(Key(name)).second; ++n)
            name = wanted + "_" + std::to_string(n) + suffix;
        return name;
    }

private:
    std::string Key(const std::string& name) const { return ignoreCase ? Lower(name) : name; }
    bool ignoreCase;
    std::set<std::string> used;
};

class CBuilder {
public:
    CBuilder(const Geometry::Model_t& model, Scene::Scene_t& scene) : model(model), scene(scene) {}

    void Build()
    {
        scene = Scene::Scene_t();
        scene.name = ModelNames::ValidUTF8(model.name);
        BuildJoints();
        BuildNodes();
        BuildAnimations();
    }

private:
    int Material(const Geometry::SubMesh_t& sub)
    {
        Scene::AlphaMode alpha = Scene::AlphaMode::Opaque;
        if (sub.blendMode == Geometry::BlendAlphaKey)
            alpha = Scene::AlphaMode::Mask;
        else if (sub.blendMode >= Geometry::BlendAlpha)
            alpha = Scene::AlphaMode::Blend;
        const bool doubleSided = (sub.renderFlags & Geometry::RenderTwoSided) != 0;
        // Without a texture unit the sub-mesh takes the first texture, as in the .x file.
        const size_t texture = sub.hasTextureUnit ? sub.texture : 0;
        const auto key = std::make_tuple(texture, int(alpha), doubleSided);
        const auto found = materials.find(key);
        if (found != materials.end())
            return found->second;

        Scene::Material_t material;
        material.alpha = alpha;
        material.alphaCutoff = Geometry::AlphaKeyCutoff;
        material.doubleSided = doubleSided;
        std::string name = "Plain";
        if (texture < model.textures.size()) {
            const Geometry::Texture_t& t = model.textures[texture];
            const std::string png = ModelNames::TexturePngName(t.name);
            if (png.empty()) {
                name = TypeName(t.type);
            } else {
                material.image = Image(texture, png);
                name = png.substr(0, png.size() - 4);
            }
        }
        material.name = materialNames.Take(ModelNames::ValidUTF8(name));
        scene.materials.push_back(material);
        return materials[key] = static_cast<int>(scene.materials.size() - 1);
    }

    int Image(size_t texture, const std::string& png)
    {
        const auto found = images.find(texture);
        if (found != images.end())
            return found->second;
        Scene::Image_t image;
        image.textureName = model.textures[texture].name;
        image.repeatU = (model.textures[texture].flags & Geometry::TextureWrapU) != 0;
        image.repeatV = (model.textures[texture].flags & Geometry::TextureWrapV) != 0;
        // Unique whatever the case, so that no two land on one file anywhere.
        image.fileName = fileNames.Take(ModelNames::ValidUTF8(png.substr(0, png.size() - 4)), ".png");
        scene.images.push_back(image);
        return images[texture] = static_cast<int>(scene.images.size() - 1);
    }

    void BuildNodes()
    {
        std::map<uint32_t, size_t> byKey;
        std::vector<std::pair<uint32_t, const Geometry::SubMesh_t*>> order;
        for (const Geometry::SubMesh_t& sub : model.subMeshes) {
            if (!sub.triangles.empty())
                order.push_back({sub.meshKey, &sub});
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& item : order) {
            const uint32_t key = item.first;
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                Scene::Node_t node;
                std::string name = "Frame" + std::to_string(key & 0xFFFF);
                if (key >> 16)
                    name += "L" + std::to_string(key >> 16);
                node.name = nodeNames.Take(name);
                scene.nodes.push_back(node);
                found = byKey.emplace(key, scene.nodes.size() - 1).first;
            }
            scene.nodes[found->second].primitives.push_back(Primitive(*item.second));
        }
    }

    Scene::Primitive_t Primitive(const Geometry::SubMesh_t& sub)
    {
        Scene::Primitive_t p;
        p.name = "Frame" + std::to_string(sub.meshKey & 0xFFFF) + "_" + std::to_string(sub.number);
        p.material = Material(sub);
        const size_t count = sub.vertices.size();
        p.positions.reserve(count * 3);
        p.texCoords.reserve(count * 2);
        std::vector<Vec3> normals(count);
        std::vector<bool> given(count, false);
        for (size_t k = 0; k < count; ++k) {
            const Geometry::Vertex_t& v = model.vertices[sub.vertices[k]];
            const Vec3 position = Turn(v.position);
            p.positions.insert(p.positions.end(), position.begin(), position.end());
            p.texCoords.push_back(Finite(v.texCoord.x));
            p.texCoords.push_back(Finite(v.texCoord.y));
            normals[k] = Turn(v.normal);
            given[k] = Normalise(normals[k]);
        }
        p.indices.reserve(sub.triangles.size() * 3);
        for (const auto& face : sub.triangles)
            p.indices.insert(p.indices.end(), face.begin(), face.end());

        // Normals of no length: the faces' around the vertex, weighted by area.
        if (std::find(given.begin(), given.end(), false) != given.end()) {
            std::vector<Vec3> sum(count, Vec3{0, 0, 0});
            const auto at = [&](size_t k) {
                return Vec3{p.positions[k * 3], p.positions[k * 3 + 1], p.positions[k * 3 + 2]};
            };
            for (const auto& face : sub.triangles) {
                const Vec3 n = Cross(Minus(at(face[1]), at(face[0])), Minus(at(face[2]), at(face[0])));
                for (const uint16_t corner : face)
                    for (int c = 0; c < 3; ++c)
                        sum[corner][c] += n[c];
            }
            for (size_t k = 0; k < count; ++k) {
                if (given[k])
                    continue;
                normals[k] = sum[k];
                if (!Normalise(normals[k]))
                    normals[k] = {0, 1, 0};
            }
        }
        p.normals.reserve(count * 3);
        for (const Vec3& n : normals)
            p.normals.insert(p.normals.end(), n.begin(), n.end());

        if (!scene.joints.empty())
            Weights(sub, p);
        return p;
    }

    // Four joints and weights per vertex: the stored influences on bones
    // that exist, merged when one bone is named twice, summing to 1. A
    // vertex without any follows its first bone (or the first of all).
    void Weights(const Geometry::SubMesh_t& sub, Scene::Primitive_t& p) const
    {
        const size_t bones = scene.joints.size();
        p.joints.reserve(sub.vertices.size() * 4);
        p.weights.reserve(sub.vertices.size() * 4);
        for (const uint32_t index : sub.vertices) {
            const Geometry::Vertex_t& v = model.vertices[index];
            std::array<uint8_t, 4> joints{};
            std::array<unsigned, 4> amounts{};
            int used = 0;
            unsigned total = 0;
            for (int k = 0; k < 4; ++k) {
                if (v.boneWeights[k] == 0 || v.boneIndices[k] >= bones)
                    continue;
                int slot = 0;
                while (slot < used && joints[slot] != v.boneIndices[k])
                    ++slot;
                if (slot == used)
                    joints[used++] = v.boneIndices[k];
                amounts[slot] += v.boneWeights[k];
                total += v.boneWeights[k];
            }
            std::array<float, 4> weights{};
            if (used == 0) {
                joints[0] = v.boneIndices[0] < bones ? v.boneIndices[0] : 0;
                weights[0] = 1.0f;
            } else {
                int largest = 0;
                for (int k = 0; k < used; ++k) {
                    weights[k] = static_cast<float>(amounts[k]) / static_cast<float>(total);
                    if (amounts[k] > amounts[largest])
                        largest = k;
                }
                // The largest takes what the others leave, so the sum is 1.
                float rest = 0.0f;
                for (int k = 0; k < used; ++k)
                    rest += k == largest ? 0.0f : weights[k];
                weights[largest] = 1.0f - rest;
            }
            p.joints.insert(p.joints.end(), joints.begin(), joints.end());
            p.weights.insert(p.weights.end(), weights.begin(), weights.end());
        }
    }

    // A parent that does not exist, or one that would close a loop, makes
    // the bone a root.
    void BuildJoints()
    {
        const size_t count = model.bones.size();
        std::vector<int> parents(count, -1);
        for (size_t b = 0; b < count; ++b) {
            const int parent = model.bones[b].parent;
            if (parent >= 0 && static_cast<size_t>(parent) < count && static_cast<size_t>(parent) != b)
                parents[b] = parent;
        }
        for (size_t b = 0; b < count; ++b) {
            size_t steps = 0;
            for (int up = parents[b]; up >= 0 && parents[b] >= 0; up = parents[up]) {
                if (static_cast<size_t>(up) == b || ++steps > count) {
                    parents[b] = -1;
                    break;
                }
            }
        }
        scene.joints.resize(count);
        for (size_t b = 0; b < count; ++b) {
            Scene::Joint_t& joint = scene.joints[b];
            joint.name = nodeNames.Take("Bone" + std::to_string(b));
            joint.parent = parents[b];
            joint.pivot = Turn(model.bones[b].pivot);
            joint.translation = RestTranslation(b);
        }
    }

    Vec3 RestTranslation(size_t bone) const
    {
        const Vec3 pivot = Turn(model.bones[bone].pivot);
        const int parent = scene.joints[bone].parent;
        return parent < 0 ? pivot : Minus(pivot, Turn(model.bones[parent].pivot));
    }

    void BuildAnimations()
    {
        if (scene.joints.empty()) {
            for (const Geometry::Sequence_t& sequence : model.sequences)
                sequence.keysInModel ? ++scene.sequencesWithoutKeys : ++scene.sequencesInAnimFiles;
            return;
        }
        CUniqueNames names(false);
        for (size_t s = 0; s < model.sequences.size(); ++s) {
            const Geometry::Sequence_t& sequence = model.sequences[s];
            if (!sequence.keysInModel) {
                ++scene.sequencesInAnimFiles;
                continue;
            }
            Scene::Animation_t animation;
            animation.name = sequence.name.empty()
                                 ? names.Take("Sequence" + std::to_string(sequence.id) + "_" +
                                              std::to_string(sequence.variation))
                                 : names.Take(ModelNames::ValidUTF8(sequence.name));
            animation.length = static_cast<float>(sequence.length) / 1000.0f;
            for (size_t b = 0; b < scene.joints.size(); ++b) {
                const Geometry::Bone_t& bone = model.bones[b];
                const Vec3 rest = scene.joints[b].translation;
                AddChannel(animation, b, Scene::Path::Translation, bone.translation, s, sequence.length,
                           [&](const vec3d& t, std::vector<float>& out) {
                               const Vec3 moved = Turn(t);
                               for (int c = 0; c < 3; ++c)
                                   out.push_back(rest[c] + moved[c]);
                           });
                AddChannel(animation, b, Scene::Path::Rotation, bone.rotation, s, sequence.length,
                           [](const Geometry::Quaternion_t& q, std::vector<float>& out) {
                               std::array<float, 4> r = {Finite(q.x), Finite(q.z), -Finite(q.y), Finite(q.w)};
                               const double length = std::sqrt(double(r[0]) * r[0] + double(r[1]) * r[1] +
                                                               double(r[2]) * r[2] + double(r[3]) * r[3]);
                               if (length > 1e-6) {
                                   for (float& c : r)
                                       c = static_cast<float>(c / length);
                               } else {
                                   r = {0, 0, 0, 1};
                               }
                               out.insert(out.end(), r.begin(), r.end());
                           });
                AddChannel(animation, b, Scene::Path::Scale, bone.scale, s, sequence.length,
                           [](const vec3d& v, std::vector<float>& out) {
                               out.push_back(Finite(v.x, 1.0f));
                               out.push_back(Finite(v.z, 1.0f));
                               out.push_back(Finite(v.y, 1.0f));
                           });
            }
            if (animation.channels.empty()) {
                ++scene.sequencesWithoutKeys;
                continue;
            }
            scene.animations.push_back(std::move(animation));
        }
    }

    // One channel from a track's keys for a sequence: times made strictly
    // increasing; a global sequence's keys repeated over the sequence's length.
    template <typename T, typename Convert>
    void AddChannel(Scene::Animation_t& animation, size_t joint, Scene::Path path, const Geometry::Track_t<T>& track,
                    size_t sequence, uint32_t length, Convert convert) const
    {
        const bool global = track.globalSequence >= 0;
        const size_t which = global ? 0 : sequence;
        if (which >= track.sequences.size())
            return;
        const Geometry::Keys_t<T>& keys = track.sequences[which];
        const size_t count = std::min(keys.times.size(), keys.values.size());
        if (count == 0)
            return;
        uint64_t period = 0;
        if (global && static_cast<size_t>(track.globalSequence) < model.globalSequences.size())
            period = model.globalSequences[track.globalSequence];
        // Repeats stop at the sequence's end and at 65536 keys in all.
        uint64_t repeats = 1;
        if (period > 0 && length > period)
            repeats = std::min<uint64_t>((length + period - 1) / period, std::max<uint64_t>(1, 65536 / count));

        Scene::Channel_t channel;
        channel.joint = static_cast<int>(joint);
        channel.path = path;
        channel.step = track.interpolation == Geometry::InterpolationNone;
        float previous = -1.0f;
        for (uint64_t r = 0; r < repeats; ++r) {
            for (size_t k = 0; k < count; ++k) {
                if (period > 0 && keys.times[k] > period)
                    continue;
                const uint64_t at = r * period + keys.times[k];
                if (r > 0 && at > length)
                    break;
                float time = static_cast<float>(at / 1000.0);
                // A loop starting where the last one ended starts a moment
                // later: glTF times rise strictly.
                if (r > 0 && k == 0 && !(time > previous))
                    time = previous + 0.001f;
                if (!(time > previous))
                    continue;
                previous = time;
                channel.times.push_back(time);
                convert(keys.values[k], channel.values);
            }
        }
        if (!channel.times.empty())
            animation.channels.push_back(std::move(channel));
    }

    const Geometry::Model_t& model;
    Scene::Scene_t& scene;
    std::map<std::tuple<size_t, int, bool>, int> materials;
    std::map<size_t, int> images;
    CUniqueNames materialNames{false};
    CUniqueNames fileNames{true};
    CUniqueNames nodeNames{false};
};

} // namespace

void CSceneBuilder::Build(const Geometry::Model_t& model, Scene::Scene_t& scene)
{
    CBuilder(model, scene).Build();
}
