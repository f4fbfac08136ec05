// A building read whole: the root, and the group file every group name
// finds; the group read on its own too.
// Input: the root's length (4 bytes, little-endian), the root, the group.
#include "Require.h"
#include "WmoReader.h"

#include <cstring>

namespace {

void RequireSound(const World::WmoGroup_t& group)
{
    const size_t vertices = group.VertexCount();
    FUZZ_REQUIRE(group.positions.size() == vertices * 3);
    FUZZ_REQUIRE(group.normals.empty() || group.normals.size() == vertices * 3);
    FUZZ_REQUIRE(group.texCoords.empty() || group.texCoords.size() == vertices * 2);
    FUZZ_REQUIRE(group.colours.empty() || group.colours.size() == vertices);
    FUZZ_REQUIRE(group.indices.size() % 3 == 0);
    FUZZ_REQUIRE(group.triangleMaterials.size() == group.TriangleCount());
    for (const uint16_t index : group.indices)
        FUZZ_REQUIRE(index < vertices);
    for (const World::WmoBatch_t& batch : group.batches)
        FUZZ_REQUIRE(uint64_t(batch.firstIndex) + batch.indexCount <= group.indices.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t rootLength = size;
    size_t start = 0;
    if (size >= 4) {
        uint32_t declared;
        std::memcpy(&declared, data, 4);
        start = 4;
        rootLength = declared < size - 4 ? declared : size - 4;
    }
    const uint8_t* root = data + start;
    const std::vector<uint8_t> group(data + start + rootLength, data + size);

    const World::Result<World::WmoGroup_t> alone = World::CWmoReader::ReadGroup(group.data(), group.size());
    FUZZ_REQUIRE(alone.Ok() == alone.error.empty());
    if (alone.Ok())
        RequireSound(alone.value);

    size_t asked = 0;
    const World::EntryBytes source = [&](const std::string& name, std::vector<uint8_t>& bytes) {
        FUZZ_REQUIRE(World::CWmoReader::IsGroupFileName(name));
        ++asked;
        bytes = group;
        return true;
    };
    const World::Result<World::Wmo_t> wmo = World::CWmoReader::Read("Fuzz\\Building.wmo", root, rootLength, source);
    if (!wmo.Ok()) {
        FUZZ_REQUIRE(!wmo.error.empty());
        return 0;
    }
    const World::WmoRoot_t& r = wmo.value.root;
    FUZZ_REQUIRE(r.groupCount <= World::CWmoReader::MaxGroups && asked == r.groupCount);
    FUZZ_REQUIRE(wmo.value.groups.size() + wmo.value.skipped.size() == r.groupCount);
    FUZZ_REQUIRE(wmo.value.groupIndices.size() == wmo.value.groups.size());
    FUZZ_REQUIRE(r.groups.size() == r.groupCount);
    for (const World::WmoDoodadSet_t& set : r.doodadSets)
        FUZZ_REQUIRE(uint64_t(set.first) + set.count <= r.doodads.size());
    for (const World::WmoGroup_t& g : wmo.value.groups) {
        RequireSound(g);
        FUZZ_REQUIRE(!g.name.empty());
    }
    return 0;
}
