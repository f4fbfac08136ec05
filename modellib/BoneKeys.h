#pragma once
#include <cstdint>
#include <vector>

#include "M2Records.h"
#include "ModelReader.h"

namespace M2 {

// A rotation as the model stores it: four 16-bit values x, y, z, w.
struct CompQuat_t {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int16_t w = 0;
};

// The keys of one track for one sequence, times in milliseconds. Spline
// tracks keep only each key's value, not its tangents.
template <typename T>
struct KeyArray_t {
    std::vector<uint32_t> times;
    std::vector<T> values;
};

struct BoneKeys_t {
    std::vector<KeyArray_t<vec3d>> translation;       // by sequence
    std::vector<KeyArray_t<CompQuat_t>> rotation;
    std::vector<KeyArray_t<vec3d>> scale;
};

// The animation keys of every bone, followed from the bones' tracks. Only
// the sequences whose keys the model file holds are read (the others point
// into separate .anim files and stay empty), and only arrays that lie wholly
// inside the file.
class CBoneKeys {
public:
    void Clear()
    {
        bones.clear();
        dropped = 0;
    }
    int Read(CModelReader& in, const std::vector<Bone_t>& bones, const std::vector<Animation_t>& animations);
    const std::vector<BoneKeys_t>& Items() const { return bones; }
    // Key arrays (one track, one sequence) left empty because they leave the file.
    unsigned Dropped() const { return dropped; }

private:
    std::vector<BoneKeys_t> bones;
    unsigned dropped = 0;
};

// The flag of a sequence whose keys are in the model file.
const uint32_t SequenceKeysInModel = 0x20;
// A track's global sequence when it follows none.
const uint16_t NoGlobalSequence = 0xFFFF;

} // namespace M2
