#include "DoodadModels.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

std::wstring Widen(const std::string& text)
{
    // One code unit per byte, as the model library takes archive names.
    return std::wstring(text.begin(), text.end());
}

} // namespace

CDoodadModels::CDoodadModels(std::shared_ptr<CEntrySource> source, Scene::Scene_t& scene, CWorldTextures& textures)
    : source(std::move(source)), scene(scene), textures(textures)
{
    ready = this->source && loader.UseSource(this->source) == 0;
}

std::string CDoodadModels::StoredName(const std::string& modelName)
{
    const std::string lower = Lower(modelName);
    for (const char* old : {".mdx", ".mdl"}) {
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, old) == 0)
            return modelName.substr(0, modelName.size() - 4) + ".m2";
    }
    return modelName;
}

int CDoodadModels::Material(const std::string& textureName, Scene::AlphaMode alpha, bool doubleSided)
{
    const int image = textureName.empty() ? -1 : textures.Image(textureName);
    const auto key = std::make_tuple(image, static_cast<int>(alpha), doubleSided);
    const auto found = materials.find(key);
    if (found != materials.end())
        return found->second;
    Scene::Material_t material;
    material.image = image;
    material.alpha = alpha;
    material.doubleSided = doubleSided;
    material.name = "Model " + std::to_string(materials.size()) +
                    (image >= 0 ? " " + scene.images[image].fileName.substr(0, scene.images[image].fileName.size() - 4)
                                : std::string());
    scene.materials.push_back(material);
    return materials[key] = static_cast<int>(scene.materials.size() - 1);
}

bool CDoodadModels::Mesh(const std::string& name, Scene::Node_t& node)
{
    if (!ready || loader.LoadModel(std::wstring(), Widen(name)) != 0)
        return false;
    Geometry::Model_t model;
    loader.LoadedGeometry(model);
    for (const Geometry::SubMesh_t& sub : model.subMeshes) {
        if (sub.triangles.empty())
            continue;
        Scene::Primitive_t p;
        p.name = node.name + "_" + std::to_string(sub.number);
        std::string texture;
        const size_t t = sub.hasTextureUnit ? sub.texture : 0;
        if (t < model.textures.size() && model.textures[t].type == 0)
            texture = model.textures[t].name;
        Scene::AlphaMode alpha = Scene::AlphaMode::Opaque;
        if (sub.blendMode == Geometry::BlendAlphaKey)
            alpha = Scene::AlphaMode::Mask;
        else if (sub.blendMode >= Geometry::BlendAlpha)
            alpha = Scene::AlphaMode::Blend;
        p.material = Material(texture, alpha, (sub.renderFlags & Geometry::RenderTwoSided) != 0);
        for (const uint32_t index : sub.vertices) {
            const Geometry::Vertex_t& v = model.vertices[index];
            p.positions.insert(p.positions.end(), {Finite(v.position.x), Finite(v.position.z), -Finite(v.position.y)});
            std::array<float, 3> n = {Finite(v.normal.x), Finite(v.normal.z), -Finite(v.normal.y)};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (length > 1e-6f && std::isfinite(length))
                n = {n[0] / length, n[1] / length, n[2] / length};
            else
                n = {0.0f, 1.0f, 0.0f};
            p.normals.insert(p.normals.end(), n.begin(), n.end());
            p.texCoords.insert(p.texCoords.end(), {Finite(v.texCoord.x), Finite(v.texCoord.y)});
        }
        for (const auto& face : sub.triangles)
            p.indices.insert(p.indices.end(), face.begin(), face.end());
        node.primitives.push_back(std::move(p));
    }
    return !node.primitives.empty();
}

int CDoodadModels::Place(const std::string& modelName, int parent, const Scene::Transform_t& transform)
{
    const std::string stored = StoredName(modelName);
    const std::string key = Lower(stored);
    Scene::Node_t node;
    const size_t slash = stored.find_last_of("\\/");
    node.name = slash == std::string::npos ? stored : stored.substr(slash + 1);
    node.parent = parent;
    node.transform = transform;
    const auto found = meshNodes.find(key);
    if (found == meshNodes.end()) {
        if (!Mesh(stored, node)) {
            meshNodes[key] = -1;
            failed.insert(stored);
            return -1;
        }
        scene.nodes.push_back(std::move(node));
        meshNodes[key] = static_cast<int>(scene.nodes.size() - 1);
    } else {
        if (found->second < 0)
            return -1;
        node.instanceOf = found->second;
        scene.nodes.push_back(std::move(node));
    }
    ++placed;
    return static_cast<int>(scene.nodes.size() - 1);
}
