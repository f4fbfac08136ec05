// Damaged buildings, tiles and map indexes: each gets an error naming the
// chunk and offset where it broke, never a crash or a read out of bounds.
#include "AdtReader.h"
#include "WdtReader.h"
#include "WmoReader.h"
#include "WorldFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace World;
using WorldFixtures::Bytes;

namespace {

// The offset of the nth chunk header with the tag (as read, "MOVI").
size_t FindChunk(const Bytes& bytes, const std::string& tag, int nth = 0)
{
    const std::string stored(tag.rbegin(), tag.rend());
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (std::equal(stored.begin(), stored.end(), bytes.begin() + at) && nth-- == 0)
            return at;
    ADD_FAILURE() << "no " << tag << " in the fixture";
    return 0;
}

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

Bytes Root()
{
    WorldFixtures::WmoRoot_t shape;
    shape.textures = {"T\\A.blp", "T\\B.blp"};
    shape.groupNames = {"G"};
    shape.doodadSets = {{"Set", {{"World\\Chair.m2"}}}};
    return WorldFixtures::WmoRoot(shape);
}

Bytes Group()
{
    WorldFixtures::WmoGroup_t shape;
    shape.colours = true;
    return WorldFixtures::WmoGroup(shape);
}

Bytes Tile()
{
    WorldFixtures::Adt_t shape;
    shape.models = {"World\\Tree.m2"};
    WorldFixtures::Layer_t layer;
    layer.alpha.assign(4096, 34);
    shape.chunks[0].layers = {layer};
    return WorldFixtures::Adt(shape);
}

enum class Reader { Root, Group, Tile, BigAlphaTile, Map };

struct BadCase_t {
    const char* name;
    Reader reader;
    std::function<Bytes()> make;
    const char* expected;   // part of the error
};

std::string ReadError(Reader reader, const Bytes& bytes)
{
    switch (reader) {
    case Reader::Root:
        return CWmoReader::ReadRoot(bytes.data(), bytes.size()).error;
    case Reader::Group:
        return CWmoReader::ReadGroup(bytes.data(), bytes.size()).error;
    case Reader::Tile:
        return CAdtReader::Read(bytes.data(), bytes.size()).error;
    case Reader::BigAlphaTile: {
        AdtReadOptions_t options;
        options.bigAlpha = true;
        return CAdtReader::Read(bytes.data(), bytes.size(), options).error;
    }
    case Reader::Map:
        return CWdtReader::Read(bytes.data(), bytes.size()).error;
    }
    return std::string();
}

Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

const BadCase_t Cases[] = {
    {"EmptyRoot", Reader::Root, [] { return Bytes(); }, "not a WMO (no MVER chunk first)"},
    {"RootOfAnotherVersion", Reader::Root, [] { Bytes b = Root(); Put32(b, 8, 16); return b; }, "WMO version 16 is not supported"},
    {"RootCutInItsMaterials", Reader::Root, [] { Bytes b = Root(); return Cut(b, FindChunk(b, "MOMT") + 40); },
     "chunk MOMT of 128 bytes runs past the end"},
    {"MaterialTextureOffsetPastMOTX", Reader::Root, [] { Bytes b = Root(); Put32(b, FindChunk(b, "MOMT") + 8 + 12, 999); return b; },
     "MOMT material 0 names offset 999"},
    {"DoodadSetPastTheDoodads", Reader::Root, [] { Bytes b = Root(); Put32(b, FindChunk(b, "MODS") + 8 + 24, 5); return b; },
     "MODS set 0 at offset"},
    {"DoodadNamePastMODN", Reader::Root, [] { Bytes b = Root(); Put32(b, FindChunk(b, "MODD") + 8, 0x01000400); return b; },
     "MODD doodad 0 names offset 1024"},
    {"GroupInfoCountDisagrees", Reader::Root, [] { Bytes b = Root(); Put32(b, FindChunk(b, "MOHD") + 8 + 4, 3); return b; },
     "MOGI: 1 group infos for the 3 groups"},
    {"GroupCountAbsurd", Reader::Root, [] { Bytes b = Root(); Put32(b, FindChunk(b, "MOHD") + 8 + 4, 0x40000000); return b; },
     "1073741824 groups"},
    {"RootGivenAGroup", Reader::Root, [] { return Group(); }, "this is a group file"},
    {"GroupIndexPastTheVertices", Reader::Group, [] { Bytes b = Group(); b[FindChunk(b, "MOVI") + 8 + 2] = 200; return b; },
     "MOVI at offset"},
    {"GroupTriangleMaterialsDisagree", Reader::Group, [] { Bytes b = Group(); Put32(b, FindChunk(b, "MOPY") + 4, 2); b.erase(b.begin() + FindChunk(b, "MOPY") + 10, b.begin() + FindChunk(b, "MOPY") + 16); Put32(b, FindChunk(b, "MOGP") + 4, static_cast<uint32_t>(b.size() - 20)); return b; },
     "1 triangle materials for 4 triangles"},
    {"GroupCountPastTheEnd", Reader::Group, [] { Bytes b = Group(); Put32(b, FindChunk(b, "MOVT") + 4, 0x7FFFFFF0); return b; },
     "chunk MOVT of 2147483632 bytes runs past the end"},
    {"GroupCut", Reader::Group, [] { return Cut(Group(), 100); }, "chunk MOGP"},
    {"GroupWithoutVertices", Reader::Group, [] { Bytes b = Group(); b[FindChunk(b, "MOVT")] = 'X'; return b; }, "no MOVT chunk"},
    {"GroupNormalsShort", Reader::Group, [] { Bytes b = Group(); size_t at = FindChunk(b, "MONR"); Put32(b, at + 4, 12); b.erase(b.begin() + at + 20, b.begin() + at + 8 + 72); Put32(b, FindChunk(b, "MOGP") + 4, static_cast<uint32_t>(b.size() - 20)); return b; },
     "1 entries for 6 vertices"},
    {"GroupBatchPastTheIndices", Reader::Group, [] { Bytes b = Group(); Put32(b, FindChunk(b, "MOBA") + 8 + 12, 10); return b; },
     "batch indices 10 + 12 past the 12 indices"},
    {"GroupColoursShort", Reader::Group, [] { Bytes b = Group(); Put32(b, FindChunk(b, "MOCV") + 4, 4); b.resize(FindChunk(b, "MOCV") + 12); Put32(b, FindChunk(b, "MOGP") + 4, static_cast<uint32_t>(b.size() - 20)); return b; },
     "MOCV at offset"},
    {"TileCut", Reader::Tile, [] { return Cut(Tile(), 20000); }, "chunk MCNK of"},
    {"TileWithFewerChunks", Reader::Tile, [] { Bytes b = Tile(); b[FindChunk(b, "MCNK", 255)] = 'X'; return b; }, "255 MCNK chunks, 256 expected"},
    {"TileChunkIndexOutside", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 3) + 8 + 4, 16); return b; },
     "MCNK 3 at offset"},
    {"TileChunkTwice", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 3) + 8 + 4, 2); return b; },
     "a second chunk at 2, 0"},
    {"TileTooManyLayers", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 1) + 8 + 12, 9); return b; },
     "9 texture layers (at most 4)"},
    {"TileLayersPastMCLY", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 1) + 8 + 12, 3); return b; },
     "MCNK 1 MCLY at offset"},
    {"TileHeightOffsetWrong", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 7) + 8 + 0x14, 724); return b; },
     "MCVT expected, MCNR found"},
    {"TileHeightOffsetPastTheChunk", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCNK", 7) + 8 + 0x14, 0x7FFFFFFF); return b; },
     "chunk header past the end"},
    {"TileAlphaTooShortForTheMapsForm", Reader::BigAlphaTile, [] { return Tile(); }, "4096-byte alpha map past the end"},
    {"TileAlphaOffsetPastMCAL", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCLY") + 8 + 16 + 8, 1500); return b; },
     "MCNK 0 MCAL (layer 1) at offset"},
    {"TileCompressedAlphaEndsEarly", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MCLY") + 8 + 16 + 4, 0x300); return b; },
     "MCNK 0 MCAL (layer 1) at offset 0x1dc7: compressed alpha values past the end"},
    {"TileModelNameIndexPastMMID", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MDDF") + 8, 4); return b; },
     "name index 4 past the 1 names of MMID"},
    {"TileModelOffsetPastMMDX", Reader::Tile, [] { Bytes b = Tile(); Put32(b, FindChunk(b, "MMID") + 8, 4000); return b; },
     "name offset 4000 past the"},
    {"TileStrayBytes", Reader::Tile, [] { Bytes b = Tile(); b.push_back(1); b.push_back(2); return b; }, "2 stray bytes after the last chunk"},
    {"TileOfAnotherVersion", Reader::Tile, [] { Bytes b = Tile(); Put32(b, 8, 23); return b; }, "ADT version 23 is not supported"},
    {"MapWithoutTiles", Reader::Map, [] { Bytes b = WorldFixtures::Wdt(0, {{1, 1}}); b[FindChunk(b, "MAIN")] = 'X'; return b; }, "no MAIN chunk"},
    {"MapTileTableShort", Reader::Map, [] { Bytes b = WorldFixtures::Wdt(0, {{1, 1}}); Put32(b, FindChunk(b, "MAIN") + 4, 100); b.resize(FindChunk(b, "MAIN") + 108); return b; },
     "tile table past the end"},
    {"MapBuildingWithoutName", Reader::Map, [] { Bytes b = WorldFixtures::Wdt(0, {}, "X.wmo"); size_t at = FindChunk(b, "MWMO"); b.erase(b.begin() + at + 8, b.begin() + at + 8 + 6); Put32(b, at + 4, 0); return b; },
     "a placed building but no name"},
};

class BadWorldInput : public testing::TestWithParam<BadCase_t> {};

TEST_P(BadWorldInput, GetsAnErrorSayingWhereItBroke)
{
    const BadCase_t& c = GetParam();
    const Bytes bytes = c.make();
    const std::string error = ReadError(c.reader, bytes);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error;
    // Every shorter file fails cleanly too.
    for (size_t keep = 0; keep < bytes.size(); keep += 1 + bytes.size() / 97)
        ReadError(c.reader, Cut(bytes, keep));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWorldInput, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BadCase_t>& info) { return std::string(info.param.name); });

TEST(BadWorldInput, TheFixturesThemselvesRead)
{
    const Bytes root = Root(), group = Group(), tile = Tile();
    EXPECT_TRUE(CWmoReader::ReadRoot(root.data(), root.size()).Ok());
    EXPECT_TRUE(CWmoReader::ReadGroup(group.data(), group.size()).Ok());
    EXPECT_TRUE(CAdtReader::Read(tile.data(), tile.size()).Ok());
}

TEST(BadWorldInput, ADamagedGroupIsSkippedWithItsReason)
{
    const Bytes root = Root();
    const EntryBytes broken = [](const std::string&, std::vector<uint8_t>& bytes) {
        bytes = Cut(Group(), 60);
        return true;
    };
    const Result<Wmo_t> wmo = CWmoReader::Read("B.wmo", root.data(), root.size(), broken);
    ASSERT_TRUE(wmo.Ok()) << wmo.error;
    EXPECT_TRUE(wmo.value.groups.empty());
    ASSERT_EQ(wmo.value.skipped.size(), 1u);
    EXPECT_EQ(wmo.value.skipped[0].rfind("B_000.wmo: WMO group at offset 0xc: chunk MOGP", 0), 0u) << wmo.value.skipped[0];
}

} // namespace
