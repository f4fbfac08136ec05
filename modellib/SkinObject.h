#pragma once
#include "EntrySource.h"
#include <string>
#include <vector>

#include "SkinHeader.h"
#include "SkinSubStruct.h"

// A model's skin file: its header and five tables (vertex list, triangle
// indices, properties, sub-meshes, texture units).
class CSkinObject {
public:
    CSkinObject();
    virtual ~CSkinObject();
    CSkinObject(const CSkinObject&);
    CSkinObject& operator=(const CSkinObject&);

    // 0; -1 when the archive or the file cannot be opened (contents unchanged).
    int Load(const std::string& archive, const std::string& file);
    // Replaces the contents with the entry name of source; when it cannot
    // be read, says why and leaves the contents unchanged.
    CStatus Load(CEntrySource& source, const std::string& name);
    // Replaces the contents with what the reader holds; always 0.
    int Read(CModelReader& in);
    void Clear();
    // Whether the file held its whole header and every table it counts, the
    // vertex list names only the model's modelVertices vertices and every
    // triangle index lies in the vertex list; else says what does not.
    CStatus Whole(size_t modelVertices) const;

    const Skin::Header_t& Header() const { return header.Get(); }
    const std::vector<base_t<unsigned short>>& VertexList() const { return vertexList.Items(); }
    const std::vector<base_t<unsigned short>>& Indices() const { return indices.Items(); }
    const std::vector<base_t<unsigned int>>& Properties() const { return properties.Items(); }
    const std::vector<Skin::SubMesh_t>& SubMeshes() const { return subMeshes.Items(); }
    const std::vector<Skin::Texture_t>& TextureUnits() const { return textureUnits.Items(); }

private:
    Skin::CHeader header;
    Skin::CSubStruct<2, base_t<unsigned short>> vertexList;
    Skin::CSubStruct<3, base_t<unsigned short>> indices;
    Skin::CSubStruct<4, base_t<unsigned int>> properties;
    Skin::CSubStruct<5, Skin::SubMesh_t> subMeshes;
    Skin::CSubStruct<6, Skin::Texture_t> textureUnits;
    uint32_t fileSize = 0;
};
