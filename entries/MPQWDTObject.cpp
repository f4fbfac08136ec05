#include "MPQWDTObject.h"

#include "EntrySource.h"
#include "WdtReader.h"
#include "WorldSinks.h"

CMPQWDTObject::CMPQWDTObject(std::shared_ptr<CEntrySource> source) : source(std::move(source)) {}

int CMPQWDTObject::Open(const std::string& entryName, std::string& error)
{
    map = World::Wdt_t();
    name = entryName;
    if (!source) {
        error = "nothing is open";
        return -1;
    }
    TResult<CEntrySource::Bytes_t> bytes = source->Read(entryName);
    if (!bytes) {
        error = bytes.Error();
        return -1;
    }
    World::Result<World::Wdt_t> read = World::CWdtReader::Read(bytes.Value().data(), bytes.Value().size());
    if (!read.Ok()) {
        error = read.error;
        return -1;
    }
    map = std::move(read.value);
    return 0;
}

std::string CMPQWDTObject::MapName(const std::string& indexName)
{
    const size_t slash = indexName.find_last_of("\\/");
    const std::string plain = slash == std::string::npos ? indexName : indexName.substr(slash + 1);
    const size_t dot = plain.rfind('.');
    return dot == std::string::npos ? plain : plain.substr(0, dot);
}

std::string CMPQWDTObject::TileName(const std::string& indexName, int x, int y)
{
    const size_t slash = indexName.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : indexName.substr(0, slash + 1);
    return folder + MapName(indexName) + "_" + std::to_string(x) + "_" + std::to_string(y) + ".adt";
}

int CMPQWDTObject::Show(std::function<void(const std::string& tileName)> openTile)
{
    if (panel == nullptr)
        return -1;
    std::array<bool, 64 * 64> tiles{};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tiles[static_cast<size_t>(y) * 64 + x] = map.HasTile(x, y);
    std::string status = std::to_string(map.TileCount()) + " tiles";
    if (!map.buildingName.empty())
        status += "; one building for the whole map: " + map.buildingName;
    // The page's clicks outlive this object: they keep the index's name.
    const std::string indexName = name;
    panel->ShowMapIndex(MapName(), tiles, status, [indexName, openTile](int x, int y) {
        if (openTile)
            openTile(TileName(indexName, x, y));
    });
    return 0;
}
