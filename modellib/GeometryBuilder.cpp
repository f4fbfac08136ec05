#include "GeometryBuilder.h"

#include "M2Object.h"
#include "SkinObject.h"

namespace {

Geometry::Quaternion_t Rotation(const M2::CompQuat_t& q)
{
    // Each component is stored as a 16-bit value offset by 32767.
    const auto unpack = [](int16_t v) {
        return static_cast<float>(v < 0 ? v + 32768 : v - 32767) / 32767.0f;
    };
    return {unpack(q.x), unpack(q.y), unpack(q.z), unpack(q.w)};
}

template <typename From, typename To, typename Convert>
void CopyTrack(const M2::Track_t& track, const std::vector<M2::KeyArray_t<From>>& keys, Geometry::Track_t<To>& out,
               Convert convert)
{
    out.interpolation = track.interpolation;
    out.globalSequence = track.globalSequence == M2::NoGlobalSequence ? -1 : track.globalSequence;
    out.sequences.resize(keys.size());
    for (size_t s = 0; s < keys.size(); ++s) {
        out.sequences[s].times = keys[s].times;
        out.sequences[s].values.reserve(keys[s].values.size());
        for (const From& value : keys[s].values)
            out.sequences[s].values.push_back(convert(value));
    }
}

void BuildSubMeshes(const CM2Object& model, const CSkinObject& skin, Geometry::Model_t& geometry)
{
    const size_t vertexCount = model.Vertices().size();
    const auto& list = skin.VertexList();
    const auto& indices = skin.Indices();
    const size_t triangleCount = indices.size() / 3;   // a trailing one or two indices make none
    const auto& lookup = model.TextureLookup();
    const auto& renderFlags = model.RenderFlags();
    const auto& units = skin.TextureUnits();
    const auto& subMeshes = skin.SubMeshes();
    geometry.subMeshes.resize(subMeshes.size());
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        const Skin::SubMesh_t& sub = subMeshes[i];
        Geometry::SubMesh_t& out = geometry.subMeshes[i];
        out.meshKey = sub.meshKey;
        out.number = static_cast<uint16_t>(i);

        // The vertices: through the skin's vertex list, up to the first one
        // that no table holds.
        out.vertices.reserve(sub.vertexCount);
        for (size_t k = 0; k < sub.vertexCount; ++k) {
            const size_t position = size_t(sub.firstVertex) + k;
            size_t vertex = position;
            if (position < list.size() && list[position].value < vertexCount)
                vertex = list[position].value;
            if (vertex >= vertexCount)
                break;
            out.vertices.push_back(static_cast<uint32_t>(vertex));
        }

        // The triangles, rebased on the first vertex; those reaching a
        // vertex that was not taken are left out.
        const size_t first = sub.firstIndex / 3;
        const size_t count = sub.indexCount / 3;
        const long written = static_cast<long>(out.vertices.size());
        for (size_t t = first; t < first + count && t < triangleCount; ++t) {
            std::array<uint16_t, 3> face{};
            bool inside = true;
            for (int corner = 0; corner < 3; ++corner) {
                const long local = static_cast<long>(indices[t * 3 + corner].value) - sub.firstVertex;
                inside = inside && local >= 0 && local < written;
                face[corner] = static_cast<uint16_t>(local);
            }
            if (inside)
                out.triangles.push_back(face);
        }

        // The first texture unit of the sub-mesh names its texture and
        // render flags; later ones are further layers.
        for (const Skin::Texture_t& unit : units) {
            if (unit.subMesh != out.number)
                continue;
            out.hasTextureUnit = true;
            out.texture = unit.texture;
            if (unit.texture < lookup.size() && lookup[unit.texture].value < model.Textures().size())
                out.texture = lookup[unit.texture].value;
            if (unit.renderFlags < renderFlags.size()) {
                out.renderFlags = renderFlags[unit.renderFlags].flags;
                out.blendMode = renderFlags[unit.renderFlags].blendMode;
            }
            break;
        }
    }
}

} // namespace

void CGeometryBuilder::Build(const CM2Object& model, const CSkinObject& skin, Geometry::Model_t& geometry)
{
    geometry = Geometry::Model_t();
    geometry.name = model.Name();

    geometry.vertices.reserve(model.Vertices().size());
    for (const M2::Vertex_t& v : model.Vertices())
        geometry.vertices.push_back({v.position, v.normal, v.texCoord, v.boneWeights, v.boneIndices});

    const auto& names = model.TextureFileNames();
    for (size_t k = 0; k < model.Textures().size(); ++k) {
        const M2::Texture_t& texture = model.Textures()[k];
        geometry.textures.push_back({texture.type, texture.flags, k < names.size() ? names[k] : std::string()});
    }

    BuildSubMeshes(model, skin, geometry);

    for (const M2::Animation_t& animation : model.Animations()) {
        geometry.sequences.push_back({animation.animationId, animation.subAnimationId, animation.length,
                                      animation.flags, (animation.flags & M2::SequenceKeysInModel) != 0,
                                      std::string()});
    }
    for (const auto& length : model.GlobalSequences())
        geometry.globalSequences.push_back(length.value);

    const auto& keys = model.BoneKeys();
    geometry.bones.resize(model.Bones().size());
    for (size_t b = 0; b < model.Bones().size(); ++b) {
        const M2::Bone_t& bone = model.Bones()[b];
        Geometry::Bone_t& out = geometry.bones[b];
        out.parent = bone.parent;
        out.flags = bone.flags;
        out.pivot = bone.pivot;
        if (b >= keys.size())
            continue;
        const auto same = [](const vec3d& v) { return v; };
        CopyTrack(bone.translation, keys[b].translation, out.translation, same);
        CopyTrack(bone.rotation, keys[b].rotation, out.rotation, Rotation);
        CopyTrack(bone.scaling, keys[b].scale, out.scale, same);
    }
}
