#include "AssimpWriter.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "FbxMend.h"

#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

aiString Text(const std::string& text)
{
    return aiString(text);
}

aiMaterial* Material(const Scene::Scene_t& scene, const Scene::Material_t& m)
{
    auto* material = new aiMaterial();
    const aiString name = Text(m.name);
    material->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor4D white(1.0f, 1.0f, 1.0f, 1.0f);
    material->AddProperty(&white, 1, AI_MATKEY_COLOR_DIFFUSE);
    material->AddProperty(&white, 1, AI_MATKEY_BASE_COLOR);
    const int twoSided = m.doubleSided ? 1 : 0;
    material->AddProperty(&twoSided, 1, AI_MATKEY_TWOSIDED);
    if (m.image >= 0) {
        const aiString file = Text(scene.images[m.image].fileName);
        material->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
        material->AddProperty(&file, AI_MATKEY_TEXTURE(aiTextureType_BASE_COLOR, 0));
    }
    return material;
}

aiMesh* Mesh(const Scene::Scene_t& scene, const Scene::Primitive_t& p, bool skeleton)
{
    auto* mesh = new aiMesh();
    mesh->mName = Text(p.name);
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = static_cast<unsigned>(p.material);
    const unsigned count = static_cast<unsigned>(p.positions.size() / 3);
    mesh->mNumVertices = count;
    mesh->mVertices = new aiVector3D[count];
    mesh->mNormals = new aiVector3D[count];
    mesh->mTextureCoords[0] = new aiVector3D[count];
    mesh->mNumUVComponents[0] = 2;
    for (unsigned v = 0; v < count; ++v) {
        mesh->mVertices[v] = aiVector3D(p.positions[v * 3], p.positions[v * 3 + 1], p.positions[v * 3 + 2]);
        mesh->mNormals[v] = aiVector3D(p.normals[v * 3], p.normals[v * 3 + 1], p.normals[v * 3 + 2]);
        mesh->mTextureCoords[0][v] = aiVector3D(p.texCoords[v * 2], p.texCoords[v * 2 + 1], 0.0f);
    }
    const unsigned faces = static_cast<unsigned>(p.indices.size() / 3);
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    for (unsigned f = 0; f < faces; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{p.indices[f * 3], p.indices[f * 3 + 1], p.indices[f * 3 + 2]};
    }
    if (!skeleton || p.joints.empty())
        return mesh;

    // One bone per joint that moves a vertex of this mesh.
    std::vector<std::vector<aiVertexWeight>> weights(scene.joints.size());
    for (unsigned v = 0; v < count; ++v) {
        for (int k = 0; k < 4; ++k) {
            const float w = p.weights[v * 4 + k];
            if (w > 0.0f)
                weights[p.joints[v * 4 + k]].push_back(aiVertexWeight(v, w));
        }
    }
    std::vector<aiBone*> bones;
    for (size_t j = 0; j < weights.size(); ++j) {
        if (weights[j].empty())
            continue;
        auto* bone = new aiBone();
        bone->mName = Text(scene.joints[j].name);
        const auto& pivot = scene.joints[j].pivot;
        aiMatrix4x4::Translation(aiVector3D(-pivot[0], -pivot[1], -pivot[2]), bone->mOffsetMatrix);
        bone->mNumWeights = static_cast<unsigned>(weights[j].size());
        bone->mWeights = new aiVertexWeight[bone->mNumWeights];
        std::copy(weights[j].begin(), weights[j].end(), bone->mWeights);
        bones.push_back(bone);
    }
    mesh->mNumBones = static_cast<unsigned>(bones.size());
    mesh->mBones = new aiBone*[bones.size()];
    std::copy(bones.begin(), bones.end(), mesh->mBones);
    return mesh;
}

void AddChildren(aiNode* parent, const std::vector<aiNode*>& children)
{
    if (children.empty())
        return;
    parent->mNumChildren = static_cast<unsigned>(children.size());
    parent->mChildren = new aiNode*[children.size()];
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->mParent = parent;
        parent->mChildren[i] = children[i];
    }
}

aiAnimation* Animation(const Scene::Scene_t& scene, const Scene::Animation_t& a)
{
    // Times in seconds: assimp's FBX exporter takes key times as seconds
    // whatever the ticks per second (only the stack's stop is divided by
    // them, and cut to whole seconds, which FbxMend mends).
    auto* animation = new aiAnimation();
    animation->mName = Text(a.name);
    animation->mTicksPerSecond = 1.0;
    double end = a.length;
    std::vector<aiNodeAnim*> channels(scene.joints.size(), nullptr);
    for (const Scene::Channel_t& c : a.channels) {
        aiNodeAnim*& node = channels[c.joint];
        if (!node) {
            node = new aiNodeAnim();
            node->mNodeName = Text(scene.joints[c.joint].name);
        }
        const unsigned keys = static_cast<unsigned>(c.times.size());
        end = std::max(end, double(c.times.back()));
        if (c.path == Scene::Path::Rotation) {
            node->mNumRotationKeys = keys;
            node->mRotationKeys = new aiQuatKey[keys];
            for (unsigned k = 0; k < keys; ++k) {
                const float* q = &c.values[k * 4];
                node->mRotationKeys[k] = aiQuatKey(c.times[k], aiQuaternion(q[3], q[0], q[1], q[2]));
            }
            continue;
        }
        auto* vectors = new aiVectorKey[keys];
        for (unsigned k = 0; k < keys; ++k) {
            const float* v = &c.values[k * 3];
            vectors[k] = aiVectorKey(c.times[k], aiVector3D(v[0], v[1], v[2]));
        }
        if (c.path == Scene::Path::Translation) {
            node->mNumPositionKeys = keys;
            node->mPositionKeys = vectors;
        } else {
            node->mNumScalingKeys = keys;
            node->mScalingKeys = vectors;
        }
    }
    // Every channel with keys of all three kinds: a kind without any holds
    // the rest pose (assimp's own FBX reader fails on channels lacking one).
    std::vector<aiNodeAnim*> used;
    for (size_t j = 0; j < channels.size(); ++j) {
        aiNodeAnim* node = channels[j];
        if (!node)
            continue;
        if (node->mNumPositionKeys == 0) {
            const auto& t = scene.joints[j].translation;
            node->mNumPositionKeys = 1;
            node->mPositionKeys = new aiVectorKey[1]{aiVectorKey(0.0, aiVector3D(t[0], t[1], t[2]))};
        }
        if (node->mNumRotationKeys == 0) {
            node->mNumRotationKeys = 1;
            node->mRotationKeys = new aiQuatKey[1]{aiQuatKey(0.0, aiQuaternion())};
        }
        if (node->mNumScalingKeys == 0) {
            node->mNumScalingKeys = 1;
            node->mScalingKeys = new aiVectorKey[1]{aiVectorKey(0.0, aiVector3D(1.0f, 1.0f, 1.0f))};
        }
        used.push_back(node);
    }
    animation->mDuration = end;
    animation->mNumChannels = static_cast<unsigned>(used.size());
    animation->mChannels = new aiNodeAnim*[used.size()];
    std::copy(used.begin(), used.end(), animation->mChannels);
    return animation;
}

// Blender reads COLLADA's Y_UP as Z up (it places a skinned mesh by its
// bind matrices, past any node's turn), so the scene is turned to Z up in
// its data: every vertex and normal, every node's and bone's matrix. The
// root then holds the turn back to Y up, as assimp's importer makes it for
// a Z_UP file: assimp's COLLADA exporter declares Z_UP for it and writes
// the root's children without it.
void TurnToZUp(aiScene& scene)
{
    const aiMatrix4x4 turn(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);   // (x, y, z) -> (x, -z, y)
    const aiMatrix4x4 back(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    const aiMatrix3x3 turn3(turn);
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh* mesh = scene.mMeshes[m];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            mesh->mVertices[v] = turn3 * mesh->mVertices[v];
            if (mesh->mNormals)
                mesh->mNormals[v] = turn3 * mesh->mNormals[v];
        }
        for (unsigned b = 0; b < mesh->mNumBones; ++b)
            mesh->mBones[b]->mOffsetMatrix = turn * mesh->mBones[b]->mOffsetMatrix * back;
    }
    std::vector<aiNode*> open(scene.mRootNode->mChildren, scene.mRootNode->mChildren + scene.mRootNode->mNumChildren);
    while (!open.empty()) {
        aiNode* node = open.back();
        open.pop_back();
        node->mTransformation = turn * node->mTransformation * back;
        open.insert(open.end(), node->mChildren, node->mChildren + node->mNumChildren);
    }
    scene.mRootNode->mTransformation = back;
}

} // namespace

CStatus CAssimpWriter::Write(Scene::Scene_t& scene, const std::string& path, const Options_t& options)
{
    auto out = std::make_unique<aiScene>();
    const bool skeleton = options.skeleton && !scene.joints.empty();

    // Materials: at least one, as assimp requires.
    out->mNumMaterials = static_cast<unsigned>(std::max<size_t>(1, scene.materials.size()));
    out->mMaterials = new aiMaterial*[out->mNumMaterials];
    if (scene.materials.empty())
        out->mMaterials[0] = Material(scene, Scene::Material_t{"Plain"});
    for (size_t m = 0; m < scene.materials.size(); ++m)
        out->mMaterials[m] = Material(scene, scene.materials[m]);

    // Each node's own primitives become meshes; an instance lists the
    // meshes of the node it places again.
    std::vector<aiMesh*> meshes;
    std::vector<std::pair<unsigned, unsigned>> meshesOf(scene.nodes.size(), {0, 0});   // first, count
    for (size_t n = 0; n < scene.nodes.size(); ++n) {
        Scene::Node_t& node = scene.nodes[n];
        if (node.instanceOf >= 0)
            continue;
        meshesOf[n] = {static_cast<unsigned>(meshes.size()), static_cast<unsigned>(node.primitives.size())};
        for (Scene::Primitive_t& primitive : node.primitives) {
            meshes.push_back(Mesh(scene, primitive, skeleton));
            primitive = Scene::Primitive_t();
        }
    }
    std::vector<aiNode*> nodes, roots;
    std::vector<std::vector<aiNode*>> nodeChildren(scene.nodes.size());
    for (size_t n = 0; n < scene.nodes.size(); ++n) {
        const Scene::Node_t& node = scene.nodes[n];
        auto* item = new aiNode(node.name);
        const int placed = node.instanceOf < 0 ? static_cast<int>(n) : node.instanceOf;
        const auto [first, count] =
            placed < static_cast<int>(meshesOf.size()) ? meshesOf[placed] : std::pair<unsigned, unsigned>{0, 0};
        item->mNumMeshes = count;
        item->mMeshes = new unsigned[count];
        for (unsigned m = 0; m < count; ++m)
            item->mMeshes[m] = first + m;
        const Scene::Transform_t& t = node.transform;
        if (!t.IsIdentity())
            item->mTransformation = aiMatrix4x4(aiVector3D(t.scale[0], t.scale[1], t.scale[2]),
                                                aiQuaternion(t.rotation[3], t.rotation[0], t.rotation[1], t.rotation[2]),
                                                aiVector3D(t.translation[0], t.translation[1], t.translation[2]));
        const bool nested = node.parent >= 0 && node.parent < static_cast<int>(n);
        (nested ? nodeChildren[node.parent] : roots).push_back(item);
        nodes.push_back(item);
    }
    for (size_t n = 0; n < nodes.size(); ++n)
        AddChildren(nodes[n], nodeChildren[n]);
    if (skeleton) {
        std::vector<aiNode*> joints;
        std::vector<std::vector<aiNode*>> children(scene.joints.size());
        std::vector<aiNode*> top;
        for (const Scene::Joint_t& joint : scene.joints) {
            auto* item = new aiNode(joint.name);
            aiMatrix4x4::Translation(aiVector3D(joint.translation[0], joint.translation[1], joint.translation[2]),
                                     item->mTransformation);
            joints.push_back(item);
        }
        for (size_t j = 0; j < scene.joints.size(); ++j)
            (scene.joints[j].parent < 0 ? top : children[scene.joints[j].parent]).push_back(joints[j]);
        for (size_t j = 0; j < joints.size(); ++j)
            AddChildren(joints[j], children[j]);
        auto* skeletonNode = new aiNode("Skeleton");
        AddChildren(skeletonNode, top);
        roots.push_back(skeletonNode);
    }
    // The model's name for the root, unless a node of the scene has it.
    std::string rootName = scene.name.empty() ? std::string("Model") : scene.name;
    for (const aiNode* node : roots) {
        if (node->FindNode(rootName.c_str()))
            rootName = "Model";
    }
    out->mRootNode = new aiNode(rootName);
    AddChildren(out->mRootNode, roots);
    out->mNumMeshes = static_cast<unsigned>(meshes.size());
    out->mMeshes = new aiMesh*[meshes.size()];
    std::copy(meshes.begin(), meshes.end(), out->mMeshes);

    if (skeleton && options.animations && !scene.animations.empty()) {
        out->mNumAnimations = static_cast<unsigned>(scene.animations.size());
        out->mAnimations = new aiAnimation*[out->mNumAnimations];
        for (size_t a = 0; a < scene.animations.size(); ++a)
            out->mAnimations[a] = Animation(scene, scene.animations[a]);
    }

    if (options.zUp)
        TurnToZUp(*out);

    Assimp::Exporter exporter;
    if (options.format != "fbx") {
        if (exporter.Export(out.get(), options.format, path) != aiReturn_SUCCESS)
            return CStatus::Fail(exporter.GetErrorString());
        return CStatus::Ok();
    }
    const aiExportDataBlob* blob = exporter.ExportToBlob(out.get(), options.format);
    if (blob == nullptr)
        return CStatus::Fail(exporter.GetErrorString());
    std::vector<uint8_t> bytes = FbxMend::CloseNodes(std::vector<uint8_t>(
        static_cast<const uint8_t*>(blob->data), static_cast<const uint8_t*>(blob->data) + blob->size));
    if (bytes.empty())
        return CStatus::Fail("the FBX exporter wrote no binary FBX");
    std::vector<double> stops;
    for (unsigned a = 0; a < out->mNumAnimations; ++a)
        stops.push_back(out->mAnimations[a]->mDuration);
    if (!FbxMend::SetStops(bytes, stops))
        return CStatus::Fail("the FBX exporter wrote no animation stacks");
    if (!FbxMend::SetUnitToMetres(bytes))
        return CStatus::Fail("the FBX exporter wrote no unit");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        return CStatus::Fail("cannot write " + path);
    return CStatus::Ok();
}
