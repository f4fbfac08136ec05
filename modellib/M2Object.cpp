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
    fileSize = 0;
}

// Nothing in the file is validated; what a damaged file does not hold is
// simply missing from the tables.
int CM2Object::Read(CModelReader& in)
{
    Clear();
    if (in.GetSize(fileSize) != 0)
        fileSize = 0;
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

namespace {

// A table whose elements the file did not hold to the count.
struct TableCheck_t {
    const char* name;
    const M2::Pair_t& pair;
    size_t read;
};

} // namespace

CStatus CM2Object::Whole() const
{
    if (fileSize < M2::Header_t::FileSize)
        return CStatus::Fail("the file (" + std::to_string(fileSize) + " bytes) is shorter than a model's header");
    const M2::Header_t& h = header.Get();
    if (std::string(h.signature.begin(), h.signature.end()) != "MD20")
        return CStatus::Fail("the file does not start with MD20");
    const TableCheck_t tables[] = {
        {"global sequences", h.globalSequences, globalSequences.Items().size()},
        {"animations", h.animations, animations.Items().size()},
        {"animation lookup", h.animationLookup, animationLookup.Items().size()},
        {"bones", h.bones, bones.Items().size()},
        {"key bone lookup", h.keyBoneLookup, keyBoneLookup.Items().size()},
        {"vertices", h.vertices, vertices.Items().size()},
        {"colors", h.colors, colors.Items().size()},
        {"textures", h.textures, textures.Items().size()},
        {"transparencies", h.transparencies, transparencies.Items().size()},
        {"texture animations", h.textureAnimations, textureAnimations.Items().size()},
        {"texture replacements", h.textureReplacements, textureReplacements.Items().size()},
        {"render flags", h.renderFlags, renderFlags.Items().size()},
        {"bone lookup", h.boneLookup, boneLookup.Items().size()},
        {"texture lookup", h.textureLookup, textureLookup.Items().size()},
        {"texture unit lookup", h.textureUnitLookup, textureUnitLookup.Items().size()},
        {"transparency lookup", h.transparencyLookup, transparencyLookup.Items().size()},
        {"texture animation lookup", h.textureAnimationLookup, textureAnimationLookup.Items().size()},
        {"collision indices", h.collisionIndices, collisionIndices.Items().size()},
        {"collision positions", h.collisionPositions, collisionPositions.Items().size()},
        {"collision normals", h.collisionNormals, collisionNormals.Items().size()},
        {"attachments", h.attachments, attachments.Items().size()},
        {"attachment lookup", h.attachmentLookup, attachmentLookup.Items().size()},
        {"events", h.events, events.Items().size()},
        {"lights", h.lights, lights.Items().size()},
        {"cameras", h.cameras, cameras.Items().size()},
        {"camera lookup", h.cameraLookup, cameraLookup.Items().size()},
        {"ribbons", h.ribbons, ribbons.Items().size()},
        {"particles", h.particles, particles.Items().size()},
    };
    for (const TableCheck_t& table : tables) {
        if (table.read != table.pair.count)
            return CStatus::Fail("the table of " + std::string(table.name) + " (" + std::to_string(table.pair.count) +
                                 " at offset " + std::to_string(table.pair.offset) + ") leaves the file");
    }
    return CStatus::Ok();
}
