#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "XRecords.h"

class CM2Object;
class CSkinObject;

// Writes a model and its skin as a DirectX .x text file (format 3.3, 32-bit
// floats): one material per texture, one frame with one mesh per sub-mesh.
class CXFileObject {
public:
    CXFileObject();
    virtual ~CXFileObject();

    // 0 when the whole file was written; -1 when it cannot be opened or a
    // write fails. The path is narrowed to its low 8 bits per code unit, as
    // every other name of the library.
    int Write(const CM2Object& model, const CSkinObject& skin, const std::wstring& path);

private:
    void Gather(const CM2Object& model, const CSkinObject& skin);
    void WriteMaterials(std::ostream& out) const;
    void WriteMesh(std::ostream& out, uint32_t key, const X::MeshIndex_t& mesh) const;

    std::vector<X::Vertex_t> vertices;
    std::vector<X::Triangle_t> triangles;
    std::vector<X::Texture_t> textures;
    std::map<uint32_t, std::vector<X::MeshIndex_t>> meshes;
};
