#include "SkinRecords.h"

namespace Skin {

namespace {

template <typename T>
int ReadField(CModelReader& in, T& value)
{
    return in.Read(value);
}

int ReadField(CModelReader& in, Pair_t& pair)
{
    return M2::ReadRecord(in, pair);
}

template <typename... Fields>
int ReadFields(CModelReader& in, Fields&... fields)
{
    int result = 0;
    ((result = result != 0 ? result : ReadField(in, fields)), ...);
    return result;
}

} // namespace

int ReadRecord(CModelReader& in, Header_t& r)
{
    return ReadFields(in, r.signature, r.vertices, r.indices, r.properties, r.subMeshes, r.textureUnits,
                      r.boneCountMax);
}

int ReadRecord(CModelReader& in, SubMesh_t& r)
{
    return ReadFields(in, r.meshKey, r.firstVertex, r.vertexCount, r.firstIndex, r.indexCount, r.boneCount,
                      r.firstBone, r.boneInfluences, r.rootBone, r.centerMass, r.bounds);
}

int ReadRecord(CModelReader& in, Texture_t& r)
{
    return ReadFields(in, r.flags, r.shader, r.subMesh, r.subMesh2, r.colorIndex, r.renderFlags, r.textureUnit,
                      r.mode, r.texture, r.textureUnit2, r.transparency, r.textureAnimation);
}

} // namespace Skin
