// Map indexes: the real continent's and fixtures with a global building.
#include "WdtReader.h"
#include "WorldFixtures.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

using namespace World;

namespace {

TEST(WdtReader, ReadsTheRealContinentsTiles)
{
    const std::vector<uint8_t> bytes = RealWorldFile("Azeroth.wdt");
    if (bytes.empty())
        GTEST_SKIP() << "the real map index is not present";
    const Result<Wdt_t> wdt = CWdtReader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(wdt.Ok()) << wdt.error;
    EXPECT_EQ(wdt.value.flags, 0u);
    EXPECT_FALSE(wdt.value.BigAlpha());
    EXPECT_EQ(wdt.value.TileCount(), 687u);
    EXPECT_TRUE(wdt.value.HasTile(38, 46));   // the sample tile Azeroth_38_46
    EXPECT_FALSE(wdt.value.HasTile(0, 0));
    EXPECT_FALSE(wdt.value.HasTile(64, 0));
    EXPECT_TRUE(wdt.value.buildingName.empty());
    EXPECT_TRUE(wdt.value.building.empty());
}

TEST(WdtReader, ReadsFlagsTilesAndTheGlobalBuilding)
{
    const WorldFixtures::Bytes terrain = WorldFixtures::Wdt(0x4, {{1, 2}, {63, 63}});
    const Result<Wdt_t> map = CWdtReader::Read(terrain.data(), terrain.size());
    ASSERT_TRUE(map.Ok()) << map.error;
    EXPECT_TRUE(map.value.BigAlpha());
    EXPECT_EQ(map.value.TileCount(), 2u);
    EXPECT_TRUE(map.value.HasTile(1, 2));
    EXPECT_FALSE(map.value.HasTile(2, 1));
    EXPECT_TRUE(map.value.HasTile(63, 63));

    const WorldFixtures::Bytes dungeon = WorldFixtures::Wdt(0x1, {}, "World\\wmo\\Dungeon\\Crypt.wmo");
    const Result<Wdt_t> crypt = CWdtReader::Read(dungeon.data(), dungeon.size());
    ASSERT_TRUE(crypt.Ok()) << crypt.error;
    EXPECT_FALSE(crypt.value.BigAlpha());
    EXPECT_EQ(crypt.value.TileCount(), 0u);
    EXPECT_EQ(crypt.value.buildingName, "World\\wmo\\Dungeon\\Crypt.wmo");
    ASSERT_EQ(crypt.value.building.size(), 1u);
    EXPECT_EQ(crypt.value.building[0].model, crypt.value.buildingName);
    EXPECT_FLOAT_EQ(crypt.value.building[0].rotation[1], 180.0f);
    EXPECT_FLOAT_EQ(crypt.value.building[0].boundsMax[0], 100.0f);
}

} // namespace
