/*
 * Reads a model file through assimp and copies what it finds into plain structs that stay usable
 * after the importer is gone. ImportWithAssimp makes one entry for each mesh of the scene, and the
 * summing methods work from those entries alone. A failed read leaves ok false with assimp's
 * message and no meshes, so the sums are then zero.
 */
#include "AssimpImport.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <set>

unsigned ImportedModel_t::Faces() const
{
    unsigned faces = 0;
    for (const ImportedMesh_t& mesh : meshes)
        faces += static_cast<unsigned>(mesh.faces.size()) + mesh.otherFaces;
    return faces;
}

unsigned ImportedModel_t::BadIndices() const
{
    unsigned bad = 0;
    for (const ImportedMesh_t& mesh : meshes)
        bad += mesh.badIndices;
    return bad;
}

size_t ImportedModel_t::UsedMaterials() const
{
    // Materials are told apart by name: two of the same name count once, and meshes without a name
    // share one empty entry.
    std::set<std::string> names;
    for (const ImportedMesh_t& mesh : meshes)
        names.insert(mesh.material);
    return names.size();
}

ImportedModel_t ImportWithAssimp(const std::string& path)
{
    ImportedModel_t model;
    // The importer owns the scene and frees it on return, hence the copies below.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) {
        model.error = importer.GetErrorString();
        return model;
    }
    model.ok = true;
    model.materials = scene->mNumMaterials;
    model.animations = scene->mNumAnimations;
    model.embeddedTextures = scene->mNumTextures;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* in = scene->mMeshes[m];
        ImportedMesh_t mesh;
        mesh.name = in->mName.C_Str();
        mesh.bones = in->mNumBones;
        // An index past the material list leaves both material and texture empty.
        if (in->mMaterialIndex < scene->mNumMaterials) {
            const aiMaterial* material = scene->mMaterials[in->mMaterialIndex];
            aiString name, texture;
            if (material->Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS)
                mesh.material = name.C_Str();
            if (material->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == aiReturn_SUCCESS ||
                material->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == aiReturn_SUCCESS)
                mesh.texture = texture.C_Str();
        }
        for (unsigned v = 0; v < in->mNumVertices; ++v)
            mesh.positions.push_back({in->mVertices[v].x, in->mVertices[v].y, in->mVertices[v].z});
        for (unsigned f = 0; f < in->mNumFaces; ++f) {
            const aiFace& face = in->mFaces[f];
            // Counted per index, not per face, and the face is still kept, so check badIndices
            // before using faces to look up positions.
            for (unsigned i = 0; i < face.mNumIndices; ++i)
                mesh.badIndices += face.mIndices[i] >= in->mNumVertices ? 1 : 0;
            if (face.mNumIndices == 3)
                mesh.faces.push_back({face.mIndices[0], face.mIndices[1], face.mIndices[2]});
            else
                ++mesh.otherFaces;
        }
        model.meshes.push_back(mesh);
    }
    return model;
}
