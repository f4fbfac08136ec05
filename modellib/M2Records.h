#pragma once
#include <array>
#include <cstdint>

#include "ModelReader.h"
#include "ModelTypes.h"

// The records of an M2 model (version 264) as the parser reads them: plain
// structures whose fields follow the file's order. FileSize is what one
// record consumes in the file; the records lie back to back.
namespace M2 {

// Element count and offset of a table.
struct Pair_t {
    uint32_t count = 0;
    uint32_t offset = 0;
    static constexpr uint32_t FileSize = 8;
};

// An animated value: its pairs are stored, never followed.
struct Track_t {
    uint16_t interpolation = 0;
    uint16_t globalSequence = 0;
    Pair_t timestamps;
    Pair_t values;
    static constexpr uint32_t FileSize = 20;
};

struct Header_t {
    std::array<uint8_t, 4> signature{};
    uint32_t version = 0;
    Pair_t name;
    uint32_t globalFlags = 0;
    Pair_t globalSequences;       // table 3
    Pair_t animations;            // table 4
    Pair_t animationLookup;       // table 5
    Pair_t bones;                 // table 6
    Pair_t keyBoneLookup;         // table 7
    Pair_t vertices;              // table 8
    uint32_t skinProfileCount = 0;
    Pair_t colors;                // table 9
    Pair_t textures;              // table 10
    Pair_t transparencies;        // table 12
    Pair_t textureAnimations;     // table 13
    Pair_t textureReplacements;   // table 14
    Pair_t renderFlags;           // table 15
    Pair_t boneLookup;            // table 16
    Pair_t textureLookup;         // table 17
    Pair_t textureUnitLookup;     // table 18
    Pair_t transparencyLookup;    // table 19
    Pair_t textureAnimationLookup; // table 20
    std::array<uint8_t, 56> bounds{};
    Pair_t collisionIndices;      // table 21
    Pair_t collisionPositions;    // table 22
    Pair_t collisionNormals;      // table 23
    Pair_t attachments;           // table 24
    Pair_t attachmentLookup;      // table 25
    Pair_t events;                // table 26
    Pair_t lights;                // table 27
    Pair_t cameras;               // table 28
    Pair_t cameraLookup;          // table 29
    Pair_t ribbons;               // table 30
    Pair_t particles;             // table 31
    static constexpr uint32_t FileSize = 304;
};

struct Vertex_t {
    vec3d position;
    std::array<uint8_t, 4> boneWeights{};
    std::array<uint8_t, 4> boneIndices{};
    vec3d normal;
    vec2d texCoord;
    int32_t unknown1 = 0;
    int32_t unknown2 = 0;
    static constexpr uint32_t FileSize = 48;
};

struct Texture_t {
    uint32_t type = 0;             // 0: a file texture; others the game fills in (skins, hair...)
    uint32_t flags = 0;            // wrapping bits
    uint32_t nameLength = 0;
    uint32_t nameOffset = 0;
    static constexpr uint32_t FileSize = 16;
};

struct Animation_t {
    uint16_t animationId = 0;
    uint16_t subAnimationId = 0;
    uint32_t length = 0;
    float moveSpeed = 0.0f;
    uint32_t flags = 0;
    uint32_t probability = 0;
    uint32_t unused = 0;
    uint32_t repeatMin = 0;
    uint32_t repeatMax = 0;
    vec3d boundsMin;
    vec3d boundsMax;
    float boundsRadius = 0.0f;
    uint16_t nextAnimation = 0;
    uint16_t aliasNext = 0;
    static constexpr uint32_t FileSize = 64;
};

struct Bone_t {
    int32_t keyBoneId = 0;
    uint32_t flags = 0;
    int16_t parent = 0;
    uint16_t subMeshId = 0;
    int32_t unknown = 0;
    Track_t translation;
    Track_t rotation;
    Track_t scaling;
    vec3d pivot;
    static constexpr uint32_t FileSize = 88;
};

struct Color_t {
    Track_t color;
    Track_t alpha;
    static constexpr uint32_t FileSize = 40;
};

struct Transparency_t {
    Track_t alpha;
    static constexpr uint32_t FileSize = 20;
};

struct TexAnim_t {
    Track_t translation;
    Track_t rotation;
    Track_t scaling;
    static constexpr uint32_t FileSize = 60;
};

struct RenderFlag_t {
    uint16_t flags = 0;
    uint16_t blendMode = 0;
    static constexpr uint32_t FileSize = 4;
};

struct Attachment_t {
    uint32_t id = 0;
    int32_t bone = 0;
    vec3d position;
    Track_t animate;
    static constexpr uint32_t FileSize = 40;
};

struct Attachment2_t {
    std::array<uint8_t, 4> identifier{};
    uint32_t data = 0;
    int32_t bone = 0;
    vec3d position;
    uint32_t interpolation = 0;
    uint32_t globalSequence = 0;
    Pair_t timestamps;
    Pair_t values;
    static constexpr uint32_t FileSize = 48;
};

// 158 bytes in the file: the 32-bit bone follows the 16-bit type directly.
struct Light_t {
    uint16_t type = 0;
    int32_t bone = 0;
    vec3d position;
    Track_t ambientColor;
    Track_t ambientIntensity;
    Track_t diffuseColor;
    Track_t diffuseIntensity;
    Track_t attenuationStart;
    Track_t attenuationEnd;
    Track_t visibility;
    static constexpr uint32_t FileSize = 158;
};

struct Camera_t {
    int32_t type = 0;
    float fieldOfView = 0.0f;
    float farClip = 0.0f;
    float nearClip = 0.0f;
    Track_t positions;
    vec3d positionBase;
    Track_t targetPositions;
    vec3d targetPositionBase;
    Track_t roll;
    static constexpr uint32_t FileSize = 100;
};

struct Ribbon_t {
    int32_t ribbonId = 0;
    int32_t bone = 0;
    vec3d position;
    Pair_t textures;
    Pair_t materials;
    Track_t color;
    Track_t alpha;
    Track_t heightAbove;
    Track_t heightBelow;
    float edgesPerSecond = 0.0f;
    float edgeLifetime = 0.0f;
    float gravity = 0.0f;
    int16_t textureRows = 0;
    int16_t textureColumns = 0;
    Track_t textureSlot;
    Track_t visibility;
    int32_t priorityPlane = 0;
    static constexpr uint32_t FileSize = 176;
};

struct Particle_t {
    int32_t particleId = 0;
    uint32_t flags = 0;
    vec3d position;
    int16_t bone = 0;
    int16_t texture = 0;
    Pair_t geometryModel;
    Pair_t recursionModel;
    int16_t blendMode = 0;
    int16_t emitterType = 0;
    int16_t particleColorIndex = 0;
    int16_t particleType = 0;
    int16_t headOrTail = 0;
    int16_t textureTileRotation = 0;
    Track_t emissionSpeed;
    Track_t speedVariation;
    Track_t verticalRange;
    Track_t horizontalRange;
    Track_t gravity;
    Track_t lifespan;
    int32_t unknown1 = 0;
    Track_t emissionRate;
    int32_t unknown2 = 0;
    Track_t emissionAreaLength;
    Track_t emissionAreaWidth;
    Track_t zSource;
    Pair_t colorTimestamps;
    Pair_t colorValues;
    Pair_t alphaTimestamps;
    Pair_t alphaValues;
    Pair_t scaleTimestamps;
    Pair_t scaleValues;
    std::array<uint8_t, 40> headCell{};
    std::array<uint8_t, 12> tailCell{};
    vec3d colorOptions;
    float slowdown = 0.0f;
    std::array<uint8_t, 8> rotation{};
    float tailLength = 0.0f;
    std::array<uint8_t, 8> twinkle{};
    vec3d scaleVariation;
    vec3d spin;
    vec3d windVector;
    std::array<uint8_t, 24> windData{};
    Track_t enabled;
    static constexpr uint32_t FileSize = 476;
};

// Reads one record field by field; stops at the first failed read.
int ReadRecord(CModelReader& in, Pair_t& record);
int ReadRecord(CModelReader& in, Track_t& record);
int ReadRecord(CModelReader& in, Header_t& record);
int ReadRecord(CModelReader& in, Vertex_t& record);
int ReadRecord(CModelReader& in, Texture_t& record);
int ReadRecord(CModelReader& in, Animation_t& record);
int ReadRecord(CModelReader& in, Bone_t& record);
int ReadRecord(CModelReader& in, Color_t& record);
int ReadRecord(CModelReader& in, Transparency_t& record);
int ReadRecord(CModelReader& in, TexAnim_t& record);
int ReadRecord(CModelReader& in, RenderFlag_t& record);
int ReadRecord(CModelReader& in, Attachment_t& record);
int ReadRecord(CModelReader& in, Attachment2_t& record);
int ReadRecord(CModelReader& in, Light_t& record);
int ReadRecord(CModelReader& in, Camera_t& record);
int ReadRecord(CModelReader& in, Ribbon_t& record);
int ReadRecord(CModelReader& in, Particle_t& record);

} // namespace M2
