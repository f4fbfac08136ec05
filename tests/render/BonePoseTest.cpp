// The bones' matrices at a moment: keys taken between, parents first,
// global sequences on their own clock, the rest pose unmoved.
#include "BonePose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Where the bone's matrix (16 floats at bone * 16, column-major) takes p.
std::array<float, 3> Apply(const std::vector<float>& m, size_t bone, std::array<float, 3> p)
{
    const float* a = m.data() + bone * 16;
    return {a[0] * p[0] + a[4] * p[1] + a[8] * p[2] + a[12], a[1] * p[0] + a[5] * p[1] + a[9] * p[2] + a[13],
            a[2] * p[0] + a[6] * p[1] + a[10] * p[2] + a[14]};
}

void ExpectNear(const std::array<float, 3>& got, const std::array<float, 3>& wanted)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], wanted[c], 1e-4) << "component " << c;
}

// Bone 0 slides along +X by 2 over sequence 0 (1 s); bone 1, its child
// pivoting at (1, 0, 0), turns a quarter about Z in the first half second;
// bone 2 rises on a global sequence of 400 ms.
Geometry::Model_t Model()
{
    Geometry::Model_t model;
    model.sequences = {{0, 0, 1000, 0x20, true, "Stand"}, {4, 0, 500, 0x20, true, "Walk"}};
    model.globalSequences = {400};
    Geometry::Bone_t slide;
    slide.translation.sequences = {{{0, 1000}, {{0, 0, 0}, {2, 0, 0}}}, {}};
    Geometry::Bone_t turn;
    turn.parent = 0;
    turn.pivot = {1, 0, 0};
    const float half = std::sqrt(0.5f);
    turn.rotation.sequences = {{{0, 500}, {{0, 0, 0, 1}, {0, 0, half, half}}}, {}};
    turn.rotation.interpolation = Geometry::InterpolationLinear;
    Geometry::Bone_t rise;
    rise.translation.globalSequence = 0;
    rise.translation.interpolation = Geometry::InterpolationNone;
    rise.translation.sequences = {{{0, 200}, {{0, 0, 0}, {0, 0, 5}}}};
    model.bones = {slide, turn, rise};
    return model;
}

TEST(BonePose, KeysBetweenParentsFirstAndGlobalSequencesOnTheirOwnClock)
{
    CBonePose pose;
    pose.Take(Model());
    std::vector<float> m;

    pose.Evaluate(-1, 0.7, 0.3, m);
    ASSERT_EQ(m.size(), 3u * 16);
    for (size_t b = 0; b < 3; ++b)
        ExpectNear(Apply(m, b, {1, 2, 3}), {1, 2, 3});

    pose.Evaluate(0, 0.5, 0.25, m);
    ExpectNear(Apply(m, 0, {0, 0, 0}), {1, 0, 0});
    // The child turns about its pivot (a quarter: (2, 0, 0) goes to (1, 1, 0)), then goes with its parent.
    ExpectNear(Apply(m, 1, {2, 0, 0}), {2, 1, 0});
    // Held at the key of 200 ms until the next (no interpolation).
    ExpectNear(Apply(m, 2, {0, 0, 0}), {0, 0, 5});

    // Half-way between the keys of bone 1: an eighth of a turn; the global clock wraps at 400 ms.
    pose.Evaluate(0, 0.25, 0.45, m);
    const float r = std::sqrt(0.5f);
    ExpectNear(Apply(m, 1, {2, 0, 0}), {0.5f + 1 + r, r, 0});
    ExpectNear(Apply(m, 2, {0, 0, 0}), {0, 0, 0});

    // The sequence's time loops over its length.
    std::vector<float> looped;
    pose.Evaluate(0, 1.5, 0.25, looped);
    pose.Evaluate(0, 0.5, 0.25, m);
    EXPECT_EQ(looped, m);
}

TEST(BonePose, FindsASequenceByNameInAnyCaseOrByNumber)
{
    CBonePose pose;
    pose.Take(Model());
    EXPECT_EQ(pose.FindSequence("Walk"), 1);
    EXPECT_EQ(pose.FindSequence("stand"), 0);
    EXPECT_EQ(pose.FindSequence("1"), 1);
    EXPECT_EQ(pose.FindSequence("2"), -1);
    EXPECT_EQ(pose.FindSequence("Run"), -1);
    EXPECT_EQ(pose.FindSequence(""), -1);
}

} // namespace
