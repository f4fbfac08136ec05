// A map index read; the same bytes read as the minimap's translation file.
#include "MinimapIndex.h"
#include "Require.h"
#include "WdtReader.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const World::Result<World::Wdt_t> wdt = World::CWdtReader::Read(data, size);
    if (wdt.Ok()) {
        FUZZ_REQUIRE(wdt.value.TileCount() <= 64 * 64);
        FUZZ_REQUIRE(wdt.value.building.empty() || !wdt.value.buildingName.empty());
    } else {
        FUZZ_REQUIRE(!wdt.error.empty());
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = World::CMinimapIndex::Folder;
    for (const auto& tile : World::CMinimapIndex::Tiles(text, "Azeroth")) {
        FUZZ_REQUIRE(tile.first.first >= 0 && tile.first.first < 64 && tile.first.second >= 0 && tile.first.second < 64);
        FUZZ_REQUIRE(tile.second.compare(0, folder.size(), folder) == 0 && tile.second.size() > folder.size());
        FUZZ_REQUIRE(tile.second.find("..") == std::string::npos);
    }
    return 0;
}
