#pragma once
#include <functional>
#include <memory>
#include <string>

#include "WdtTypes.h"

class CEntrySource;
class CMapIndexSink;

// A map index (WDT) read through an entry source for the map page: which
// tiles exist, and the name of each tile's file.
class CMPQWDTObject {
public:
    explicit CMPQWDTObject(std::shared_ptr<CEntrySource> source);

    void Attach(CMapIndexSink* sink) { panel = sink; }
    int Open(const std::string& entryName, std::string& error);
    // openTile receives the entry name of the tile the user picks.
    int Show(std::function<void(const std::string& tileName)> openTile);

    const World::Wdt_t& Map() const { return map; }
    std::string MapName() const { return MapName(name); }
    // "World\Maps\Azeroth\Azeroth.wdt" gives "Azeroth".
    static std::string MapName(const std::string& indexName);
    // The tile's file beside the index: "World\Maps\NAME\NAME_X_Y.adt".
    static std::string TileName(const std::string& indexName, int x, int y);

private:
    std::shared_ptr<CEntrySource> source;
    CMapIndexSink* panel = nullptr;
    World::Wdt_t map;
    std::string name;
};
