// The bones' animation keys: read for the sequences whose keys the model
// file holds, only from arrays inside the file, within a memory budget.
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

CM2Object Parse(const std::vector<unsigned char>& bytes)
{
    CM2Object m2;
    CMemoryReader in(bytes);
    EXPECT_EQ(0, m2.Read(in));
    return m2;
}

// Two sequences, the second kept in an .anim file; one bone whose
// translation has keys for both, as such files still point somewhere.
M2Fixtures::Model_t OneBone()
{
    M2Fixtures::Model_t model;
    model.sequences = {{4, 0, 1000, 0x20}, {5, 0, 1000, 0x0}};
    M2Fixtures::Bone_t bone;
    bone.translation.times = {{0, 500}, {0, 100}};
    bone.translation.values = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 7, 8, 9}};
    bone.rotation.times = {{0}};
    bone.rotation.values = {{0.0f, 0.0f, 0.6f, 0.8f}};
    model.bones = {bone};
    return model;
}

TEST(BoneKeysTest, KeysAreReadOnlyForSequencesWhoseKeysTheModelHolds)
{
    const CM2Object m2 = Parse(M2Fixtures::ModelBytes(OneBone()));
    ASSERT_EQ(1u, m2.BoneKeys().size());
    const M2::BoneKeys_t& keys = m2.BoneKeys()[0];
    ASSERT_EQ(2u, keys.translation.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 500}), keys.translation[0].times);
    ASSERT_EQ(2u, keys.translation[0].values.size());
    EXPECT_EQ(4.0f, keys.translation[0].values[1].x);
    EXPECT_EQ(6.0f, keys.translation[0].values[1].z);
    EXPECT_TRUE(keys.translation[1].times.empty()) << "the .anim file's sequence is not read from the model";
    ASSERT_EQ(1u, keys.rotation[0].values.size());
    // Stored offset by 32767 in 16 bits: 0.6 as -13108, 0.8 as -6554.
    EXPECT_EQ(-13108, keys.rotation[0].values[0].z);
    EXPECT_EQ(-6554, keys.rotation[0].values[0].w);
    EXPECT_TRUE(keys.scale[0].times.empty());
}

TEST(BoneKeysTest, ArraysOutsideTheFileAreLeftEmpty)
{
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(OneBone());
    // The translation's first array of times: its offset past the end.
    const uint32_t bone = M2Fixtures::GetU32(bytes, M2Fixtures::BonePair + 4);
    const uint32_t timePairs = M2Fixtures::GetU32(bytes, bone + 16 + 8);
    M2Fixtures::PutU32(bytes, timePairs + 4, static_cast<uint32_t>(bytes.size()) - 4);
    // The rotation's keys: a count far beyond the file.
    M2Fixtures::PutU32(bytes, M2Fixtures::GetU32(bytes, bone + 36 + 8), 0x10000000);
    M2Fixtures::PutU32(bytes, M2Fixtures::GetU32(bytes, bone + 36 + 16), 0x10000000);
    const CM2Object m2 = Parse(bytes);
    ASSERT_EQ(1u, m2.BoneKeys().size());
    EXPECT_TRUE(m2.BoneKeys()[0].translation[0].times.empty());
    EXPECT_TRUE(m2.BoneKeys()[0].rotation[0].times.empty());
    EXPECT_EQ(2u, m2.TracksDropped()) << "both are counted, for the export to note";
    EXPECT_EQ(0u, Parse(M2Fixtures::ModelBytes(OneBone())).TracksDropped());
}

// Tracks of many bones and sequences all pointing at one large array may
// not multiply it beyond twice the file.
TEST(BoneKeysTest, SharedArraysCannotMultiplyMemory)
{
    M2Fixtures::Model_t model;
    for (int s = 0; s < 40; ++s)
        model.sequences.push_back({static_cast<uint16_t>(s), 0, 1000, 0x20});
    M2Fixtures::Bone_t bone;
    std::vector<uint32_t> times(20000);
    std::vector<float> values(60000);
    for (uint32_t k = 0; k < times.size(); ++k)
        times[k] = k;
    bone.translation.times = {times};
    bone.translation.values = {values};
    model.bones = {bone};
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(model);
    // Every sequence of 60 bones' three tracks names the same arrays.
    const uint32_t first = M2Fixtures::GetU32(bytes, M2Fixtures::BonePair + 4);
    std::vector<unsigned char> record(bytes.begin() + first, bytes.begin() + first + 88);
    const uint32_t timePairs = M2Fixtures::GetU32(record, 16 + 8);
    const uint32_t valuePairs = M2Fixtures::GetU32(record, 16 + 16);
    std::vector<unsigned char> pairs;
    for (int s = 0; s < 40; ++s)
        pairs.insert(pairs.end(), bytes.begin() + timePairs, bytes.begin() + timePairs + 8);
    const uint32_t newTimes = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), pairs.begin(), pairs.end());
    pairs.clear();
    for (int s = 0; s < 40; ++s)
        pairs.insert(pairs.end(), bytes.begin() + valuePairs, bytes.begin() + valuePairs + 8);
    const uint32_t newValues = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), pairs.begin(), pairs.end());
    for (int track = 0; track < 3; ++track) {
        M2Fixtures::PutU32(record, 16 + 20 * track, 1);   // linear, no global sequence
        M2Fixtures::PutU32(record, 16 + 20 * track + 4, 40);
        M2Fixtures::PutU32(record, 16 + 20 * track + 8, newTimes);
        M2Fixtures::PutU32(record, 16 + 20 * track + 12, 40);
        M2Fixtures::PutU32(record, 16 + 20 * track + 16, newValues);
    }
    const uint32_t table = static_cast<uint32_t>(bytes.size());
    for (int b = 0; b < 60; ++b)
        bytes.insert(bytes.end(), record.begin(), record.end());
    M2Fixtures::PutU32(bytes, M2Fixtures::BonePair, 60);
    M2Fixtures::PutU32(bytes, M2Fixtures::BonePair + 4, table);

    const CM2Object m2 = Parse(bytes);
    ASSERT_EQ(60u, m2.BoneKeys().size());
    size_t keyBytes = 0;
    for (const M2::BoneKeys_t& keys : m2.BoneKeys()) {
        for (const auto& s : keys.translation)
            keyBytes += s.times.size() * 4 + s.values.size() * sizeof(vec3d);
        for (const auto& s : keys.rotation)
            keyBytes += s.times.size() * 4 + s.values.size() * sizeof(M2::CompQuat_t);
        for (const auto& s : keys.scale)
            keyBytes += s.times.size() * 4 + s.values.size() * sizeof(vec3d);
    }
    EXPECT_GT(keyBytes, 0u);
    EXPECT_LE(keyBytes, 2 * bytes.size());
}

} // namespace
