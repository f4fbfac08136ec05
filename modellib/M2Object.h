#pragma once
#include "EntrySource.h"
#include <string>

#include "BoneKeys.h"
#include "M2SubStruct.h"
#include "TexFileName.h"

// An M2 model (version 264) held as its 31 numbered sub-structures: the
// header, the name and 29 tables, each read from its count/offset pair.
class CM2Object {
public:
    CM2Object();
    virtual ~CM2Object();
    CM2Object(const CM2Object&);
    CM2Object& operator=(const CM2Object&);

    // 0; -1 when the archive or the file cannot be opened (contents unchanged).
    int Load(const std::string& archive, const std::string& file);
    // Replaces the contents with the entry name of source; when it cannot
    // be read, says why and leaves the contents unchanged.
    CStatus Load(CEntrySource& source, const std::string& name);
    // Replaces the contents with what the reader holds; always 0.
    int Read(CModelReader& in);
    void Clear();
    // Whether the file held the whole header and every table its header
    // counts; else names the first part that leaves the file. A model that
    // fails this is damaged: its tables were cut short while reading.
    CStatus Whole() const;
    // Animation tracks whose keys leave the file: read as without keys.
    unsigned TracksDropped() const { return boneKeys.Dropped(); }

    const M2::Header_t& Header() const { return header.Get(); }
    const std::string& Name() const { return name.Get(); }
    const std::vector<M2::Vertex_t>& Vertices() const { return vertices.Items(); }
    const std::vector<M2::Texture_t>& Textures() const { return textures.Items(); }
    const std::vector<std::string>& TextureFileNames() const { return textureFileNames.Items(); }

    const std::vector<base_t<unsigned int>>& GlobalSequences() const { return globalSequences.Items(); }
    const std::vector<M2::Animation_t>& Animations() const { return animations.Items(); }
    const std::vector<base_t<unsigned short>>& AnimationLookup() const { return animationLookup.Items(); }
    const std::vector<M2::Bone_t>& Bones() const { return bones.Items(); }
    const std::vector<base_t<short>>& KeyBoneLookup() const { return keyBoneLookup.Items(); }
    const std::vector<M2::Color_t>& Colors() const { return colors.Items(); }
    const std::vector<M2::Transparency_t>& Transparencies() const { return transparencies.Items(); }
    const std::vector<M2::TexAnim_t>& TextureAnimations() const { return textureAnimations.Items(); }
    const std::vector<base_t<short>>& TextureReplacements() const { return textureReplacements.Items(); }
    const std::vector<M2::RenderFlag_t>& RenderFlags() const { return renderFlags.Items(); }
    const std::vector<base_t<unsigned short>>& BoneLookup() const { return boneLookup.Items(); }
    const std::vector<base_t<unsigned short>>& TextureLookup() const { return textureLookup.Items(); }
    const std::vector<base_t<unsigned short>>& TextureUnitLookup() const { return textureUnitLookup.Items(); }
    const std::vector<base_t<unsigned short>>& TransparencyLookup() const { return transparencyLookup.Items(); }
    const std::vector<base_t<unsigned short>>& TextureAnimationLookup() const { return textureAnimationLookup.Items(); }
    const std::vector<base_t<unsigned int>>& CollisionIndices() const { return collisionIndices.Items(); }
    const std::vector<base_t<vec3d>>& CollisionPositions() const { return collisionPositions.Items(); }
    const std::vector<base_t<vec3d>>& CollisionNormals() const { return collisionNormals.Items(); }
    const std::vector<M2::Attachment_t>& Attachments() const { return attachments.Items(); }
    const std::vector<base_t<unsigned short>>& AttachmentLookup() const { return attachmentLookup.Items(); }
    const std::vector<M2::Attachment2_t>& Events() const { return events.Items(); }
    const std::vector<M2::Light_t>& Lights() const { return lights.Items(); }
    const std::vector<M2::Camera_t>& Cameras() const { return cameras.Items(); }
    const std::vector<base_t<unsigned short>>& CameraLookup() const { return cameraLookup.Items(); }
    const std::vector<M2::Ribbon_t>& Ribbons() const { return ribbons.Items(); }
    const std::vector<M2::Particle_t>& Particles() const { return particles.Items(); }
    // The bones' animation keys, one entry per bone.
    const std::vector<M2::BoneKeys_t>& BoneKeys() const { return boneKeys.Items(); }

private:
    M2::CSubStruct<1, M2::Header_t> header;
    M2::CSubStruct<2, std::string> name;
    M2::CSubStruct<3, base_t<unsigned int>> globalSequences;
    M2::CSubStruct<4, M2::Animation_t> animations;
    M2::CSubStruct<5, base_t<unsigned short>> animationLookup;
    M2::CSubStruct<6, M2::Bone_t> bones;
    M2::CSubStruct<7, base_t<short>> keyBoneLookup;
    M2::CSubStruct<8, M2::Vertex_t> vertices;
    M2::CSubStruct<9, M2::Color_t> colors;
    M2::CSubStruct<10, M2::Texture_t> textures;
    M2::CTexFileName textureFileNames;
    M2::CSubStruct<12, M2::Transparency_t> transparencies;
    M2::CSubStruct<13, M2::TexAnim_t> textureAnimations;
    M2::CSubStruct<14, base_t<short>> textureReplacements;
    M2::CSubStruct<15, M2::RenderFlag_t> renderFlags;
    M2::CSubStruct<16, base_t<unsigned short>> boneLookup;
    M2::CSubStruct<17, base_t<unsigned short>> textureLookup;
    M2::CSubStruct<18, base_t<unsigned short>> textureUnitLookup;
    M2::CSubStruct<19, base_t<unsigned short>> transparencyLookup;
    M2::CSubStruct<20, base_t<unsigned short>> textureAnimationLookup;
    M2::CSubStruct<21, base_t<unsigned int>> collisionIndices;
    M2::CSubStruct<22, base_t<vec3d>> collisionPositions;
    M2::CSubStruct<23, base_t<vec3d>> collisionNormals;
    M2::CSubStruct<24, M2::Attachment_t> attachments;
    M2::CSubStruct<25, base_t<unsigned short>> attachmentLookup;
    M2::CSubStruct<26, M2::Attachment2_t> events;
    M2::CSubStruct<27, M2::Light_t> lights;
    M2::CSubStruct<28, M2::Camera_t> cameras;
    M2::CSubStruct<29, base_t<unsigned short>> cameraLookup;
    M2::CSubStruct<30, M2::Ribbon_t> ribbons;
    M2::CSubStruct<31, M2::Particle_t> particles;
    M2::CBoneKeys boneKeys;
    uint32_t fileSize = 0;
};
