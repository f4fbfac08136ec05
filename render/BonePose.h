#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ModelGeometry.h"

// The bones of a model at one moment of one of its sequences (the rest pose
// has none moved), from the same
// keys the exports carry: each bone's matrix in model space,
// parent * T(pivot) * T(translation) * R(rotation) * S(scale) * T(-pivot).
// A track that follows a global sequence runs on its own clock, looped over
// that sequence's length, whatever the sequence shown. Keys are taken
// linearly between (rotations along the shorter arc); a track without
// interpolation holds each key until the next.
class CBonePose {
public:
    // Keeps the bones, sequences and global sequences of model.
    void Take(const Geometry::Model_t& model);
    void Clear();

    size_t Bones() const { return bones.size(); }
    const std::vector<Geometry::Sequence_t>& Sequences() const { return sequences; }
    // The sequence a user names: its name as SetSequenceNames gave it ("Walk",
    // "Stand 2", any letter case) or its position in the model's list; -1
    // when there is none.
    int FindSequence(const std::string& nameOrNumber) const;

    // 16 floats a bone (column-major 4x4), the rest pose being identities.
    // sequence: a position in Sequences(), or -1 for the rest pose.
    // seconds: the time in the sequence, looped over its length;
    // globalSeconds: the clock of the global sequences.
    void Evaluate(int sequence, double seconds, double globalSeconds, std::vector<float>& matrices) const;

private:
    std::vector<Geometry::Bone_t> bones;
    std::vector<Geometry::Sequence_t> sequences;
    std::vector<uint32_t> globalSequences;
};
