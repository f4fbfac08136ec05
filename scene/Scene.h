#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A scene laid out for the interchange formats (glTF, OBJ, FBX, COLLADA):
// Y up, unit normals, counter-clockwise front faces; nodes with their
// transforms, each holding a mesh of primitives or placing another node's
// mesh again (an instance); materials and images; the skeleton with its
// animations. Filled by a format's scene builder (a model's, a building's);
// the writers only copy it.
namespace Scene {

// A texture the scene refers to: written as fileName beside the model, or
// embedded from png.
struct Image_t {
    std::string textureName;          // the name in the archives
    std::string fileName;             // "BearSkin.png", unique within the scene
    std::vector<unsigned char> png;   // filled when the texture was read
    bool available = false;           // whether a PNG was written or read
    bool repeatU = true;              // repeats across u, else clamped to its edge
    bool repeatV = true;
};

enum class AlphaMode { Opaque, Mask, Blend };

struct Material_t {
    std::string name;
    int image = -1;                   // -1: plain white
    AlphaMode alpha = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;         // Mask: texels with less alpha are dropped
    bool doubleSided = false;
};

struct Primitive_t {
    std::string name;                 // the .x frame's name of the sub-mesh
    std::vector<float> positions;     // three per vertex
    std::vector<float> normals;       // three per vertex, unit length
    std::vector<float> texCoords;     // two per vertex
    std::vector<uint8_t> joints;      // four per vertex, empty without a skeleton
    std::vector<float> weights;       // four per vertex, summing to 1
    std::vector<uint32_t> indices;    // three per triangle
    int material = 0;
};

// Where a node sits in its parent (or the scene): scale, then rotate, then
// translate. The identity leaves the files as they are without one.
struct Transform_t {
    std::array<float, 3> translation{};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};   // x, y, z, w
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};

    bool IsIdentity() const
    {
        return translation == std::array<float, 3>{} && rotation == std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f} &&
               scale == std::array<float, 3>{1.0f, 1.0f, 1.0f};
    }
};

struct Node_t {
    std::string name;                 // a model's: "Frame" + the key's low 16 bits, as the .x frames
    std::vector<Primitive_t> primitives;   // the node's own mesh
    int instanceOf = -1;              // else: places the mesh of that node (one with primitives) again
    int parent = -1;                  // a node before this one, or -1 for the scene's top
    Transform_t transform;
};

// A bone in its rest pose: placed at its pivot relative to its parent's.
struct Joint_t {
    std::string name;
    int parent = -1;
    std::array<float, 3> translation{};
    std::array<float, 3> pivot{};     // where the bone sits in the model; the inverse bind moves it back
};

enum class Path { Translation, Rotation, Scale };

struct Channel_t {
    int joint = 0;
    Path path = Path::Translation;
    bool step = false;                // held values instead of linear ones
    std::vector<float> times;         // seconds, strictly increasing
    std::vector<float> values;        // three per key, four (x, y, z, w) for rotations
};

struct Animation_t {
    std::string name;                 // "Sequence" + id + "_" + variation
    float length = 0.0f;              // seconds
    std::vector<Channel_t> channels;
};

struct Scene_t {
    std::string name;
    std::vector<Image_t> images;
    std::vector<Material_t> materials;
    std::vector<Node_t> nodes;
    std::vector<Joint_t> joints;      // empty: no skeleton, no joints and weights on the primitives
    std::vector<Animation_t> animations;
    unsigned sequencesInAnimFiles = 0;    // left out: their keys are in separate .anim files
    unsigned sequencesWithoutKeys = 0;    // left out: nothing in them moves
};

} // namespace Scene
