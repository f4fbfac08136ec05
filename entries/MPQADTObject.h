#pragma once
#include <memory>
#include <string>

#include "AdtTypes.h"

class CEntrySource;
class CWorldDrawList;
class CWorldSink;

// A terrain tile (ADT) read through an entry source for the tile page: its
// terrain with each chunk's texture layers and alpha maps, and its placed
// models and buildings as instances. How its alpha maps are stored comes
// from the map index beside it (NAME.wdt for NAME_X_Y.adt) when there is one.
class CMPQADTObject {
public:
    explicit CMPQADTObject(std::shared_ptr<CEntrySource> source);

    void Attach(CWorldSink* sink) { panel = sink; }
    int Open(const std::string& entryName, std::string& error);
    // placed: with the tile's models and buildings.
    std::unique_ptr<CWorldDrawList> Build(bool placed, std::string& status) const;
    int Show();

    const World::Adt_t& Tile() const { return tile; }
    // The map index a tile's name implies: "M\Map_30_40.adt" gives "M\Map.wdt";
    // empty for a name not of that form.
    static std::string MapIndexName(const std::string& tileName);

private:
    std::shared_ptr<CEntrySource> source;
    CWorldSink* panel = nullptr;
    World::Adt_t tile;
};
