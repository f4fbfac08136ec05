#pragma once
#include <array>
#include <string>
#include <vector>

// A model file as assimp (the library users' tools build on) reads it back:
// what the tests compare with what was written.
struct ImportedMesh_t {
    std::string name;
    std::string material;                        // the material's name
    std::string texture;                         // its diffuse or base colour texture, "" for none
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<unsigned, 3>> faces;  // triangles only
    unsigned otherFaces = 0;                     // faces that are no triangles
    unsigned badIndices = 0;                     // face indices past the mesh's vertices
    unsigned bones = 0;
};

struct ImportedModel_t {
    bool ok = false;
    std::string error;
    std::vector<ImportedMesh_t> meshes;
    unsigned materials = 0;
    unsigned animations = 0;
    unsigned embeddedTextures = 0;

    unsigned Faces() const;
    unsigned BadIndices() const;
    // Distinct materials the meshes use (importers add defaults of their own).
    size_t UsedMaterials() const;
};

// Reads the file with no post-processing, so the counts are those written.
ImportedModel_t ImportWithAssimp(const std::string& path);
