#include "SkinObject.h"

#include "ArchiveEntrySource.h"
#include "MemoryReader.h"

#include <string>
#include <utility>

CSkinObject::CSkinObject() = default;
CSkinObject::~CSkinObject() = default;
CSkinObject::CSkinObject(const CSkinObject&) = default;
CSkinObject& CSkinObject::operator=(const CSkinObject&) = default;

int CSkinObject::Load(const std::string& archive, const std::string& file)
{
    CArchiveEntrySource source(archive);
    return Load(source, file) ? 0 : -1;
}

CStatus CSkinObject::Load(CEntrySource& source, const std::string& name)
{
    return CMemoryReader::Parse(source, name, *this);
}

void CSkinObject::Clear()
{
    header.Clear();
    vertexList.Clear();
    indices.Clear();
    properties.Clear();
    subMeshes.Clear();
    textureUnits.Clear();
    fileSize = 0;
}

int CSkinObject::Read(CModelReader& in)
{
    Clear();
    if (in.GetSize(fileSize) != 0)
        fileSize = 0;
    in.Seek(0);
    header.Read(in);
    const Skin::Header_t& h = header.Get();
    vertexList.Read(in, h.vertices);
    indices.Read(in, h.indices);
    properties.Read(in, h.properties);
    subMeshes.Read(in, h.subMeshes);
    textureUnits.Read(in, h.textureUnits);
    return 0;
}

CStatus CSkinObject::Whole(size_t modelVertices) const
{
    if (fileSize < Skin::Header_t::FileSize)
        return CStatus::Fail("the file (" + std::to_string(fileSize) + " bytes) is shorter than a skin's header");
    const Skin::Header_t& h = header.Get();
    if (std::string(h.signature.begin(), h.signature.end()) != "SKIN")
        return CStatus::Fail("the file does not start with SKIN");
    const std::pair<const char*, std::pair<uint32_t, size_t>> tables[] = {
        {"vertex list", {h.vertices.count, vertexList.Items().size()}},
        {"triangle indices", {h.indices.count, indices.Items().size()}},
        {"properties", {h.properties.count, properties.Items().size()}},
        {"sub-meshes", {h.subMeshes.count, subMeshes.Items().size()}},
        {"texture units", {h.textureUnits.count, textureUnits.Items().size()}},
    };
    for (const auto& table : tables) {
        if (table.second.first != table.second.second)
            return CStatus::Fail("the table of " + std::string(table.first) + " (" +
                                 std::to_string(table.second.first) + " entries) leaves the file");
    }
    for (const auto& vertex : vertexList.Items()) {
        if (vertex.value >= modelVertices)
            return CStatus::Fail("the vertex list names vertex " + std::to_string(vertex.value) + " of the model's " +
                                 std::to_string(modelVertices));
    }
    for (const auto& index : indices.Items()) {
        if (index.value >= vertexList.Items().size())
            return CStatus::Fail("a triangle names vertex " + std::to_string(index.value) + " of the vertex list's " +
                                 std::to_string(vertexList.Items().size()));
    }
    return CStatus::Ok();
}
