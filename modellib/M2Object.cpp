#include "M2Object.h"

#include "ArchiveEntrySource.h"
#include "MemoryReader.h"

CM2Object::CM2Object() = default;
CM2Object::~CM2Object() = default;
CM2Object::CM2Object(const CM2Object&) = default;
CM2Object& CM2Object::operator=(const CM2Object&) = default;

int CM2Object::Load(const std::string& archive, const std::string& file)
{
    CArchiveEntrySource source(archive);
    return Load(source, file) ? 0 : -1;
}

CStatus CM2Object::Load(CEntrySource& source, const std::string& name)
{
    return CMemoryReader::Parse(source, name, *this);
}

void CM2Object::Clear()
{
    header.Clear();
    name.Clear();
    globalSequences.Clear();
    animations.Clear();
    animationLookup.Clear();
    bones.Clear();
    keyBoneLookup.Clear();
    vertices.Clear();
    colors.Clear();
    textures.Clear();
    textureFileNames.Clear();
    transparencies.Clear();
    textureAnimations.Clear();
    textureReplacements.Clear();
    renderFlags.Clear();
    boneLookup.Clear();
    textureLookup.Clear();
    textureUnitLookup.Clear();
    transparencyLookup.Clear();
    textureAnimationLookup.Clear();
    collisionIndices.Clear();
    collisionPositions.Clear();
    collisionNormals.Clear();
    attachments.Clear();
    attachmentLookup.Clear();
    events.Clear();
    lights.Clear();
    cameras.Clear();
    cameraLookup.Clear();
    ribbons.Clear();
    particles.Clear();
    boneKeys.Clear();
}

// Nothing in the file is validated; what a damaged file does not hold is
// simply missing from the tables.
int CM2Object::Read(CModelReader& in)
{
    Clear();
    in.Seek(0);
    header.Read(in);
    const M2::Header_t& h = header.Get();
    name.Read(in, h.name.offset);
    globalSequences.Read(in, h.globalSequences);
    animations.Read(in, h.animations);
    animationLookup.Read(in, h.animationLookup);
    bones.Read(in, h.bones);
    keyBoneLookup.Read(in, h.keyBoneLookup);
    vertices.Read(in, h.vertices);
    colors.Read(in, h.colors);
    textures.Read(in, h.textures);
    textureFileNames.Read(in, textures.Items());
    transparencies.Read(in, h.transparencies);
    textureAnimations.Read(in, h.textureAnimations);
    textureReplacements.Read(in, h.textureReplacements);
    renderFlags.Read(in, h.renderFlags);
    boneLookup.Read(in, h.boneLookup);
    textureLookup.Read(in, h.textureLookup);
    textureUnitLookup.Read(in, h.textureUnitLookup);
    transparencyLookup.Read(in, h.transparencyLookup);
    textureAnimationLookup.Read(in, h.textureAnimationLookup);
    collisionIndices.Read(in, h.collisionIndices);
    collisionPositions.Read(in, h.collisionPositions);
    collisionNormals.Read(in, h.collisionNormals);
    attachments.Read(in, h.attachments);
    attachmentLookup.Read(in, h.attachmentLookup);
    events.Read(in, h.events);
    lights.Read(in, h.lights);
    cameras.Read(in, h.cameras);
    cameraLookup.Read(in, h.cameraLookup);
    ribbons.Read(in, h.ribbons);
    particles.Read(in, h.particles);
    boneKeys.Read(in, bones.Items(), animations.Items());
    return 0;
}
