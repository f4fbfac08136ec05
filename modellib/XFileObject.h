#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "ModelGeometry.h"
#include "XRecords.h"

class CM2Object;
class CSkinObject;

// Writes a model and its skin as a DirectX .x text file (format 3.3, 32-bit
// floats): one material per texture, one frame with one mesh per sub-mesh.
// Sub-meshes are read as CGeometryBuilder reads them.
class CXFileObject {
public:
    CXFileObject();
    virtual ~CXFileObject();

    // 0 when the whole file was written; -1 when the path has no local
    // encoding, the file cannot be opened or a write fails.
    int Write(const CM2Object& model, const CSkinObject& skin, const std::wstring& path);
    int Write(const Geometry::Model_t& model, const std::wstring& path);

private:
    void Gather(const Geometry::Model_t& model);
    void WriteMaterials(std::ostream& out) const;
    void WriteMesh(std::ostream& out, const Geometry::Model_t& model, const Geometry::SubMesh_t& mesh) const;

    std::vector<X::Texture_t> textures;
    // Sub-meshes by key (ascending), each key's in skin order.
    std::map<uint32_t, std::vector<size_t>> meshes;
};
