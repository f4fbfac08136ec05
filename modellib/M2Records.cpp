#include "M2Records.h"

namespace M2 {

namespace {

int ReadField(CModelReader& in, Pair_t& pair)
{
    return ReadRecord(in, pair);
}

int ReadField(CModelReader& in, Track_t& track)
{
    return ReadRecord(in, track);
}

template <typename T>
int ReadField(CModelReader& in, T& value)
{
    return in.Read(value);
}

// Reads the fields in order and stops at the first failure.
template <typename... Fields>
int ReadFields(CModelReader& in, Fields&... fields)
{
    int result = 0;
    ((result = result != 0 ? result : ReadField(in, fields)), ...);
    return result;
}

} // namespace

int ReadRecord(CModelReader& in, Pair_t& r)
{
    return ReadFields(in, r.count, r.offset);
}

int ReadRecord(CModelReader& in, Track_t& r)
{
    return ReadFields(in, r.interpolation, r.globalSequence, r.timestamps, r.values);
}

int ReadRecord(CModelReader& in, Header_t& r)
{
    return ReadFields(in, r.signature, r.version, r.name, r.globalFlags, r.globalSequences, r.animations,
                      r.animationLookup, r.bones, r.keyBoneLookup, r.vertices, r.skinProfileCount, r.colors,
                      r.textures, r.transparencies, r.textureAnimations, r.textureReplacements, r.renderFlags,
                      r.boneLookup, r.textureLookup, r.textureUnitLookup, r.transparencyLookup,
                      r.textureAnimationLookup, r.bounds, r.collisionIndices, r.collisionPositions,
                      r.collisionNormals, r.attachments, r.attachmentLookup, r.events, r.lights, r.cameras,
                      r.cameraLookup, r.ribbons, r.particles);
}

int ReadRecord(CModelReader& in, Vertex_t& r)
{
    return ReadFields(in, r.position, r.boneWeights, r.boneIndices, r.normal, r.texCoord, r.unknown1, r.unknown2);
}

int ReadRecord(CModelReader& in, Texture_t& r)
{
    return ReadFields(in, r.type, r.flags, r.nameLength, r.nameOffset);
}

int ReadRecord(CModelReader& in, Animation_t& r)
{
    return ReadFields(in, r.animationId, r.subAnimationId, r.length, r.moveSpeed, r.flags, r.probability, r.unused,
                      r.repeatMin, r.repeatMax, r.boundsMin, r.boundsMax, r.boundsRadius, r.nextAnimation,
                      r.aliasNext);
}

int ReadRecord(CModelReader& in, Bone_t& r)
{
    return ReadFields(in, r.keyBoneId, r.flags, r.parent, r.subMeshId, r.unknown, r.translation, r.rotation,
                      r.scaling, r.pivot);
}

int ReadRecord(CModelReader& in, Color_t& r)
{
    return ReadFields(in, r.color, r.alpha);
}

int ReadRecord(CModelReader& in, Transparency_t& r)
{
    return ReadFields(in, r.alpha);
}

int ReadRecord(CModelReader& in, TexAnim_t& r)
{
    return ReadFields(in, r.translation, r.rotation, r.scaling);
}

int ReadRecord(CModelReader& in, RenderFlag_t& r)
{
    return ReadFields(in, r.flags, r.blendMode);
}

int ReadRecord(CModelReader& in, Attachment_t& r)
{
    return ReadFields(in, r.id, r.bone, r.position, r.animate);
}

int ReadRecord(CModelReader& in, Attachment2_t& r)
{
    return ReadFields(in, r.identifier, r.data, r.bone, r.position, r.interpolation, r.globalSequence,
                      r.timestamps, r.values);
}

int ReadRecord(CModelReader& in, Light_t& r)
{
    return ReadFields(in, r.type, r.bone, r.position, r.ambientColor, r.ambientIntensity, r.diffuseColor,
                      r.diffuseIntensity, r.attenuationStart, r.attenuationEnd, r.visibility);
}

int ReadRecord(CModelReader& in, Camera_t& r)
{
    return ReadFields(in, r.type, r.fieldOfView, r.farClip, r.nearClip, r.positions, r.positionBase,
                      r.targetPositions, r.targetPositionBase, r.roll);
}

int ReadRecord(CModelReader& in, Ribbon_t& r)
{
    return ReadFields(in, r.ribbonId, r.bone, r.position, r.textures, r.materials, r.color, r.alpha,
                      r.heightAbove, r.heightBelow, r.edgesPerSecond, r.edgeLifetime, r.gravity, r.textureRows,
                      r.textureColumns, r.textureSlot, r.visibility, r.priorityPlane);
}

int ReadRecord(CModelReader& in, Particle_t& r)
{
    return ReadFields(in, r.particleId, r.flags, r.position, r.bone, r.texture, r.geometryModel,
                      r.recursionModel, r.blendMode, r.emitterType, r.particleColorIndex, r.particleType,
                      r.headOrTail, r.textureTileRotation, r.emissionSpeed, r.speedVariation, r.verticalRange,
                      r.horizontalRange, r.gravity, r.lifespan, r.unknown1, r.emissionRate, r.unknown2,
                      r.emissionAreaLength, r.emissionAreaWidth, r.zSource, r.colorTimestamps, r.colorValues,
                      r.alphaTimestamps, r.alphaValues, r.scaleTimestamps, r.scaleValues, r.headCell, r.tailCell,
                      r.colorOptions, r.slowdown, r.rotation, r.tailLength, r.twinkle, r.scaleVariation, r.spin,
                      r.windVector, r.windData, r.enabled);
}

} // namespace M2
