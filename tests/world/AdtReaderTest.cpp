// Terrain tiles: the real tile, and fixtures for alpha map forms, holes,
// liquids and placed models and buildings.
#include "AdtReader.h"
#include "WorldFixtures.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

using namespace World;

namespace {

TEST(AdtReader, ReadsTheRealTileWith256ChunksOf145Heights)
{
    const std::vector<uint8_t> bytes = RealWorldFile("Azeroth_38_46.adt");
    if (bytes.empty())
        GTEST_SKIP() << "the real tile is not present";
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(adt.Ok()) << adt.error;
    EXPECT_EQ(adt.value.textures, std::vector<std::string>{"Tileset\\BurningStepps\\BurningSteppsAsh01.blp"});
    EXPECT_TRUE(adt.value.models.empty());
    EXPECT_TRUE(adt.value.modelPlacements.empty());
    EXPECT_EQ(adt.value.cellIndex.size(), 256u);
    ASSERT_EQ(adt.value.chunks.size(), 256u);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const AdtChunk_t& chunk = adt.value.Chunk(x, y);
            EXPECT_EQ(chunk.indexX, uint32_t(x));
            EXPECT_EQ(chunk.indexY, uint32_t(y));
            EXPECT_TRUE(chunk.hasHeights);
            EXPECT_EQ(chunk.heights.size(), 145u);
            EXPECT_TRUE(chunk.hasNormals);
            ASSERT_EQ(chunk.layers.size(), 1u);
            EXPECT_EQ(chunk.layers[0].texture, 0u);
            // Tile 38, 46: its chunks step south and east from the tile's corner.
            EXPECT_NEAR(chunk.position[0], (32 - 46) * Terrain::TileSize - y * Terrain::ChunkSize, 0.01);
            EXPECT_NEAR(chunk.position[1], (32 - 38) * Terrain::TileSize - x * Terrain::ChunkSize, 0.01);
            // The MCIN entry points at the chunk it indexes.
            EXPECT_EQ(adt.value.cellIndex[y * 16 + x].size, 1748u + 8u);
        }
    }
    EXPECT_NEAR(adt.value.Chunk(0, 0).position[2], 234.297, 0.001);
    EXPECT_FLOAT_EQ(adt.value.Chunk(0, 0).heights[1], 12.609344f);
}

WorldFixtures::Bytes Gradient(uint8_t step)
{
    WorldFixtures::Bytes values(4096);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(((i % 64 + i / 64) % 16) * step);
    return values;
}

struct AlphaCase_t {
    const char* name;
    WorldFixtures::AlphaForm form;
    bool bigAlpha;            // what the map's WDT says
    bool doNotFix;
};

class AdtAlphaForms : public testing::TestWithParam<AlphaCase_t> {};

TEST_P(AdtAlphaForms, DecodeToTheValuesWritten)
{
    const AlphaCase_t& c = GetParam();
    WorldFixtures::Adt_t shape;
    WorldFixtures::ChunkExtra_t extra;
    WorldFixtures::Layer_t layer;
    layer.form = c.form;
    layer.alpha = Gradient(17);   // multiples of 17 survive the 4-bit form
    extra.layers = {layer, layer};
    extra.layers[1].texture = 0;
    extra.doNotFixAlpha = c.doNotFix;
    shape.chunks[5 * 16 + 3] = extra;
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(shape);
    AdtReadOptions_t options;
    options.bigAlpha = c.bigAlpha;
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size(), options);
    ASSERT_TRUE(adt.Ok()) << adt.error;
    const AdtChunk_t& chunk = adt.value.Chunk(3, 5);
    ASSERT_EQ(chunk.layers.size(), 3u);
    EXPECT_TRUE(chunk.layers[0].alpha.empty());
    for (size_t l = 1; l < 3; ++l) {
        std::vector<uint8_t> expected = layer.alpha;
        if (c.form == WorldFixtures::AlphaForm::Small && !c.doNotFix) {
            // The last column and row repeat the ones before.
            for (size_t y = 0; y < 64; ++y)
                expected[y * 64 + 63] = expected[y * 64 + 62];
            for (size_t x = 0; x < 64; ++x)
                expected[63 * 64 + x] = expected[62 * 64 + x];
        }
        EXPECT_EQ(chunk.layers[l].alpha, expected) << "layer " << l;
    }
    EXPECT_TRUE(adt.value.Chunk(0, 0).layers.size() == 1 && adt.value.Chunk(0, 0).layers[0].alpha.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, AdtAlphaForms,
                         testing::Values(AlphaCase_t{"Small", WorldFixtures::AlphaForm::Small, false, false},
                                         AlphaCase_t{"SmallWhole", WorldFixtures::AlphaForm::Small, false, true},
                                         AlphaCase_t{"Big", WorldFixtures::AlphaForm::Big, true, false},
                                         AlphaCase_t{"Compressed", WorldFixtures::AlphaForm::Compressed, false, false},
                                         AlphaCase_t{"CompressedOnBigMap", WorldFixtures::AlphaForm::Compressed, true, false}),
                         [](const testing::TestParamInfo<AlphaCase_t>& info) { return std::string(info.param.name); });

TEST(AdtReader, CompressedAlphaRunsReadBackForIrregularValues)
{
    WorldFixtures::Bytes values(4096);
    uint32_t seed = 7;
    for (size_t i = 0; i < values.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        values[i] = (i / 300) % 2 ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>(i / 300);
    }
    WorldFixtures::Adt_t shape;
    shape.chunks[0].layers = {{1, WorldFixtures::AlphaForm::Compressed, values}};
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(shape);
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(adt.Ok()) << adt.error;
    EXPECT_EQ(adt.value.Chunk(0, 0).layers[1].alpha, values);
}

TEST(AdtReader, ReadsHolesLiquidsAndPlacements)
{
    WorldFixtures::Adt_t shape;
    shape.models = {"World\\Tree.m2", "World\\Rock.m2"};
    shape.buildings = {"World\\wmo\\Keep.wmo"};
    shape.chunks[17].holes = 0x8421;
    shape.chunks[18].riverMclq = true;
    shape.chunks[18].liquidHeight = 95.5f;
    shape.chunks[200].water = true;
    shape.chunks[200].liquidHeight = -3.25f;
    const WorldFixtures::Bytes bytes = WorldFixtures::Adt(shape);
    const Result<Adt_t> adt = CAdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(adt.Ok()) << adt.error;
    const Adt_t& tile = adt.value;
    EXPECT_EQ(tile.Chunk(1, 1).holes, 0x8421);
    EXPECT_TRUE(tile.Chunk(1, 1).IsHole(0, 0));
    EXPECT_TRUE(tile.Chunk(1, 1).IsHole(1, 1));
    EXPECT_FALSE(tile.Chunk(1, 1).IsHole(2, 0));
    EXPECT_TRUE(tile.Chunk(1, 1).IsHole(2, 2));    // bit 5
    EXPECT_TRUE(tile.Chunk(1, 1).IsHole(7, 7));    // bit 15
    EXPECT_FALSE(tile.Chunk(0, 0).IsHole(0, 0));

    EXPECT_TRUE(tile.Chunk(2, 1).liquid.present);
    EXPECT_FLOAT_EQ(tile.Chunk(2, 1).liquid.minHeight, 95.5f);
    EXPECT_EQ(tile.Chunk(2, 1).liquid.type, 0x4);
    EXPECT_TRUE(tile.Chunk(8, 12).liquid.present);
    EXPECT_FLOAT_EQ(tile.Chunk(8, 12).liquid.maxHeight, -3.25f);
    EXPECT_EQ(tile.Chunk(8, 12).liquid.type, 2);
    EXPECT_FALSE(tile.Chunk(0, 0).liquid.present);

    ASSERT_EQ(tile.modelPlacements.size(), 2u);
    EXPECT_EQ(tile.modelPlacements[1].model, "World\\Rock.m2");
    EXPECT_EQ(tile.modelPlacements[1].uniqueId, 101u);
    EXPECT_FLOAT_EQ(tile.modelPlacements[1].scale, 2.0f);
    EXPECT_FLOAT_EQ(tile.modelPlacements[1].rotation[1], 90.0f);
    ASSERT_EQ(tile.buildingPlacements.size(), 1u);
    EXPECT_EQ(tile.buildingPlacements[0].model, "World\\wmo\\Keep.wmo");
    EXPECT_EQ(tile.buildingPlacements[0].doodadSet, 1u);
    EXPECT_FLOAT_EQ(tile.buildingPlacements[0].boundsMax[1], 130.0f);
}

} // namespace
