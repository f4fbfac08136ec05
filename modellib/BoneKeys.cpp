#include "BoneKeys.h"

namespace M2 {

namespace {

int ReadValue(CModelReader& in, vec3d& value)
{
    return in.Read(value);
}

int ReadValue(CModelReader& in, CompQuat_t& value)
{
    int result = in.Read(value.x);
    if (result == 0)
        result = in.Read(value.y);
    if (result == 0)
        result = in.Read(value.z);
    if (result == 0)
        result = in.Read(value.w);
    return result;
}

template <typename T>
constexpr uint32_t ValueSize();
template <>
constexpr uint32_t ValueSize<vec3d>() { return 12; }
template <>
constexpr uint32_t ValueSize<CompQuat_t>() { return 8; }

// Whether count elements of size bytes from offset lie inside the file.
bool Inside(uint64_t fileSize, uint32_t offset, uint32_t count, uint32_t size)
{
    return offset <= fileSize && static_cast<uint64_t>(count) * size <= fileSize - offset;
}

bool ReadPair(CModelReader& in, uint64_t fileSize, uint64_t at, Pair_t& pair)
{
    return at + Pair_t::FileSize <= fileSize && in.Seek(static_cast<uint32_t>(at)) == 0 &&
           ReadRecord(in, pair) == 0;
}

// The keys of sequence s: times from the timestamps' s-th array, values
// from the values' s-th array; a key needs both.
// Arrays may be shared between sequences and bones; all keys together may
// take no more than twice the file, so a damaged file whose tracks all point
// at one large array cannot exhaust memory.
struct Budget_t {
    uint64_t fileSize = 0;
    uint64_t left = 0;
    unsigned dropped = 0;   // key arrays that leave the file
};

template <typename T>
void ReadKeys(CModelReader& in, Budget_t& budget, const Track_t& track, uint32_t s, KeyArray_t<T>& keys)
{
    const uint64_t fileSize = budget.fileSize;
    Pair_t times, values;
    if (s >= track.timestamps.count || s >= track.values.count)
        return;
    if (!ReadPair(in, fileSize, track.timestamps.offset + uint64_t(s) * Pair_t::FileSize, times) ||
        !ReadPair(in, fileSize, track.values.offset + uint64_t(s) * Pair_t::FileSize, values)) {
        ++budget.dropped;
        return;
    }
    // Spline keys hold the value followed by two tangents.
    const bool spline = track.interpolation == 2 || track.interpolation == 3;
    const uint32_t stride = ValueSize<T>() * (spline ? 3 : 1);
    const uint32_t count = times.count < values.count ? times.count : values.count;
    if (count == 0)
        return;
    if (!Inside(fileSize, times.offset, count, 4) || !Inside(fileSize, values.offset, count, stride)) {
        ++budget.dropped;
        return;
    }
    const uint64_t cost = uint64_t(count) * (sizeof(uint32_t) + sizeof(T));
    if (cost > budget.left) {
        ++budget.dropped;
        return;
    }
    budget.left -= cost;
    keys.times.resize(count);
    keys.values.resize(count);
    in.Seek(times.offset);
    for (uint32_t k = 0; k < count; ++k) {
        if (in.Read(keys.times[k]) != 0) {
            keys = KeyArray_t<T>();
            ++budget.dropped;
            return;
        }
    }
    in.Seek(values.offset);
    for (uint32_t k = 0; k < count; ++k) {
        if ((spline && in.Seek(values.offset + k * stride) != 0) || ReadValue(in, keys.values[k]) != 0) {
            keys = KeyArray_t<T>();
            ++budget.dropped;
            return;
        }
    }
}

template <typename T>
void ReadTrack(CModelReader& in, Budget_t& budget, const Track_t& track, const std::vector<Animation_t>& animations,
               std::vector<KeyArray_t<T>>& sequences)
{
    // A track that follows a global sequence has one array of keys.
    if (track.globalSequence != NoGlobalSequence) {
        sequences.resize(1);
        ReadKeys(in, budget, track, 0, sequences[0]);
        return;
    }
    sequences.resize(animations.size());
    for (uint32_t s = 0; s < animations.size(); ++s) {
        if (animations[s].flags & SequenceKeysInModel)
            ReadKeys(in, budget, track, s, sequences[s]);
    }
}

} // namespace

int CBoneKeys::Read(CModelReader& in, const std::vector<Bone_t>& boneTable, const std::vector<Animation_t>& animations)
{
    uint32_t size = 0;
    if (in.GetSize(size) != 0)
        return 0;
    Budget_t budget;
    budget.fileSize = size;
    budget.left = 2 * uint64_t(size);
    bones.resize(boneTable.size());
    for (size_t b = 0; b < boneTable.size(); ++b) {
        ReadTrack(in, budget, boneTable[b].translation, animations, bones[b].translation);
        ReadTrack(in, budget, boneTable[b].rotation, animations, bones[b].rotation);
        ReadTrack(in, budget, boneTable[b].scaling, animations, bones[b].scale);
    }
    dropped = budget.dropped;
    return 0;
}

} // namespace M2
