#include "SkinObject.h"

#include "ArchiveEntrySource.h"
#include "MemoryReader.h"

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
}

int CSkinObject::Read(CModelReader& in)
{
    Clear();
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
