#include "GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// A URI reference for a file name: every byte but the unreserved ones
// percent-encoded.
std::string UriOf(const std::string& fileName)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri;
    for (const char c : fileName) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4]);
            uri.push_back(hex[byte & 15]);
        }
    }
    return uri;
}

// Lays data into the one buffer, each piece at a 4-byte boundary, and
// describes it with buffer views and accessors.
class CBufferLayout {
public:
    explicit CBufferLayout(tinygltf::Model& model) : model(model)
    {
        model.buffers.resize(1);
    }

    template <typename T>
    int View(const std::vector<T>& items, int target)
    {
        std::vector<unsigned char>& data = model.buffers[0].data;
        while (data.size() % 4 != 0)
            data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = items.size() * sizeof(T);
        view.target = target;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(items.data());
        data.insert(data.end(), bytes, bytes + view.byteLength);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    int Accessor(int view, int componentType, int type, size_t count, std::vector<double> min = {},
                 std::vector<double> max = {}, bool normalized = false)
    {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.byteOffset = 0;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.normalized = normalized;
        accessor.minValues = std::move(min);
        accessor.maxValues = std::move(max);
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    // Float values in groups of width, with their bounds when wanted.
    int Floats(const std::vector<float>& values, int width, int type, int target, bool bounds)
    {
        const size_t count = values.size() / width;
        std::vector<double> min, max;
        if (bounds && count > 0) {
            min.assign(width, std::numeric_limits<double>::max());
            max.assign(width, std::numeric_limits<double>::lowest());
            for (size_t i = 0; i < values.size(); ++i) {
                min[i % width] = std::min<double>(min[i % width], values[i]);
                max[i % width] = std::max<double>(max[i % width], values[i]);
            }
        }
        return Accessor(View(values, target), TINYGLTF_COMPONENT_TYPE_FLOAT, type, count, min, max);
    }

private:
    tinygltf::Model& model;
};

template <typename T>
void Release(std::vector<T>& items)
{
    std::vector<T>().swap(items);
}

void AddMaterials(const Scene::Scene_t& scene, bool binary, CBufferLayout& layout, tinygltf::Model& model)
{
    for (const Scene::Image_t& image : scene.images) {
        tinygltf::Image out;
        out.name = image.fileName;
        if (binary) {
            out.bufferView = layout.View(image.png, 0);
            out.mimeType = "image/png";
        } else {
            out.uri = UriOf(image.fileName);
        }
        model.images.push_back(out);

        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        sampler.wrapS = image.repeatU ? TINYGLTF_TEXTURE_WRAP_REPEAT : TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        sampler.wrapT = image.repeatV ? TINYGLTF_TEXTURE_WRAP_REPEAT : TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        model.samplers.push_back(sampler);

        tinygltf::Texture texture;
        texture.source = static_cast<int>(model.images.size() - 1);
        texture.sampler = static_cast<int>(model.samplers.size() - 1);
        model.textures.push_back(texture);
    }
    for (const Scene::Material_t& m : scene.materials) {
        tinygltf::Material material;
        material.name = m.name;
        material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 1.0;
        if (m.image >= 0)
            material.pbrMetallicRoughness.baseColorTexture.index = m.image;
        material.alphaMode = m.alpha == Scene::AlphaMode::Mask ? "MASK" : m.alpha == Scene::AlphaMode::Blend ? "BLEND" : "OPAQUE";
        if (m.alpha == Scene::AlphaMode::Mask)
            material.alphaCutoff = m.alphaCutoff;
        material.doubleSided = m.doubleSided;
        model.materials.push_back(material);
    }
}

// A mesh for every node that holds one, then the nodes: each with its
// mesh (its own or the one it places again), its transform and children.
void AddMeshes(Scene::Scene_t& scene, bool skinned, CBufferLayout& layout, tinygltf::Model& model)
{
    std::vector<int> meshOf(scene.nodes.size(), -1);
    for (size_t n = 0; n < scene.nodes.size(); ++n) {
        Scene::Node_t& node = scene.nodes[n];
        // A node that only groups others (a building's placement) has no mesh.
        if (node.instanceOf >= 0 || node.primitives.empty())
            continue;
        tinygltf::Mesh mesh;
        mesh.name = node.name;
        for (Scene::Primitive_t& p : node.primitives) {
            tinygltf::Primitive primitive;
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            primitive.material = p.material;
            primitive.attributes["POSITION"] =
                layout.Floats(p.positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
            primitive.attributes["NORMAL"] =
                layout.Floats(p.normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
            primitive.attributes["TEXCOORD_0"] =
                layout.Floats(p.texCoords, 2, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
            if (skinned) {
                primitive.attributes["JOINTS_0"] =
                    layout.Accessor(layout.View(p.joints, TINYGLTF_TARGET_ARRAY_BUFFER),
                                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, p.joints.size() / 4);
                primitive.attributes["WEIGHTS_0"] =
                    layout.Floats(p.weights, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
            }
            // A sub-mesh has fewer than 65536 vertices: 16-bit indices do.
            std::vector<uint16_t> indices(p.indices.begin(), p.indices.end());
            primitive.indices = layout.Accessor(layout.View(indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                                indices.size());
            mesh.primitives.push_back(primitive);
            p = Scene::Primitive_t();
        }
        model.meshes.push_back(mesh);
        meshOf[n] = static_cast<int>(model.meshes.size() - 1);
    }
    for (size_t n = 0; n < scene.nodes.size(); ++n) {
        const Scene::Node_t& node = scene.nodes[n];
        tinygltf::Node item;
        item.name = node.name;
        const int placed = node.instanceOf < 0 ? static_cast<int>(n) : node.instanceOf;
        item.mesh = placed < static_cast<int>(meshOf.size()) ? meshOf[placed] : -1;
        if (skinned && item.mesh >= 0)
            item.skin = 0;
        if (!node.transform.IsIdentity()) {
            const Scene::Transform_t& t = node.transform;
            item.translation.assign(t.translation.begin(), t.translation.end());
            item.rotation.assign(t.rotation.begin(), t.rotation.end());
            item.scale.assign(t.scale.begin(), t.scale.end());
        }
        if (node.parent >= 0 && node.parent < static_cast<int>(n))
            model.nodes[node.parent].children.push_back(static_cast<int>(n));
        model.nodes.push_back(item);
    }
}

// The joints under one "Skeleton" node, and the skin over all of them.
void AddSkeleton(const Scene::Scene_t& scene, CBufferLayout& layout, tinygltf::Model& model)
{
    const int skeleton = static_cast<int>(model.nodes.size());
    tinygltf::Node root;
    root.name = "Skeleton";
    model.nodes.push_back(root);
    const int first = static_cast<int>(model.nodes.size());
    for (const Scene::Joint_t& joint : scene.joints) {
        tinygltf::Node node;
        node.name = joint.name;
        node.translation = {joint.translation[0], joint.translation[1], joint.translation[2]};
        model.nodes.push_back(node);
    }
    tinygltf::Skin skin;
    skin.name = "Skeleton";
    skin.skeleton = skeleton;
    std::vector<float> inverseBinds;
    for (size_t j = 0; j < scene.joints.size(); ++j) {
        const Scene::Joint_t& joint = scene.joints[j];
        const int node = first + static_cast<int>(j);
        model.nodes[joint.parent < 0 ? skeleton : first + joint.parent].children.push_back(node);
        skin.joints.push_back(node);
        // Column-major: moves the joint's pivot back to the origin.
        const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                  -joint.pivot[0], -joint.pivot[1], -joint.pivot[2], 1};
        inverseBinds.insert(inverseBinds.end(), matrix, matrix + 16);
    }
    skin.inverseBindMatrices = layout.Floats(inverseBinds, 16, TINYGLTF_TYPE_MAT4, 0, false);
    model.skins.push_back(skin);

    for (const Scene::Animation_t& a : scene.animations) {
        tinygltf::Animation animation;
        animation.name = a.name;
        for (const Scene::Channel_t& c : a.channels) {
            tinygltf::AnimationSampler sampler;
            sampler.input = layout.Floats(c.times, 1, TINYGLTF_TYPE_SCALAR, 0, true);
            const bool rotation = c.path == Scene::Path::Rotation;
            sampler.output = layout.Floats(c.values, rotation ? 4 : 3, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                                           0, false);
            sampler.interpolation = c.step ? "STEP" : "LINEAR";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            channel.sampler = static_cast<int>(animation.samplers.size() - 1);
            channel.target_node = first + c.joint;
            channel.target_path = c.path == Scene::Path::Translation ? "translation" : rotation ? "rotation" : "scale";
            animation.channels.push_back(channel);
        }
        model.animations.push_back(animation);
    }
}

} // namespace

CStatus CGltfWriter::Write(Scene::Scene_t& scene, const std::string& path, bool binary)
{
    namespace fs = std::filesystem;
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Vellum Figurant";
    CBufferLayout layout(model);
    const bool skinned = !scene.joints.empty();

    AddMaterials(scene, binary, layout, model);
    for (Scene::Image_t& image : scene.images)
        Release(image.png);
    AddMeshes(scene, skinned, layout, model);
    const int meshNodes = static_cast<int>(model.nodes.size());
    if (skinned)
        AddSkeleton(scene, layout, model);
    if (!model.nodes.empty()) {
        tinygltf::Scene root;
        root.name = scene.name;
        for (int n = 0; n < meshNodes; ++n) {
            const int parent = scene.nodes[n].parent;
            if (parent < 0 || parent >= n)
                root.nodes.push_back(n);
        }
        if (skinned)
            root.nodes.push_back(meshNodes);
        model.scenes.push_back(root);
        model.defaultScene = 0;
    }

    tinygltf::TinyGLTF writer;
    // The PNG files are written beforehand; the library is not to write its own.
    writer.SetImageWriter(nullptr, nullptr);
    if (binary) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.is_open())
            return CStatus::Fail("cannot open the file");
        writer.WriteGltfSceneToStream(&model, out, false, true);
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(path, ec);
            return CStatus::Fail("cannot write the file");
        }
        return CStatus::Ok();
    }

    // The buffer lies beside the file, under the file's name with any byte
    // that a URI would have to escape replaced.
    std::string stem = fs::path(path).stem().string();
    for (char& c : stem) {
        if (UriOf(std::string(1, c)).size() != 1)
            c = '_';
    }
    model.buffers[0].uri = stem + ".bin";
    const size_t bufferBytes = model.buffers[0].data.size();
    const fs::path binPath = fs::path(path).parent_path() / model.buffers[0].uri;
    std::error_code ec;
    const bool written = writer.WriteGltfSceneToFile(&model, path, false, false, true, false) &&
                         fs::file_size(binPath, ec) == bufferBytes && !ec && fs::file_size(path, ec) > 0 && !ec;
    return written ? CStatus::Ok() : CStatus::Fail("cannot write the file");
}
