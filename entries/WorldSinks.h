#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWorldDrawList;

// The pages that the building, tile and map index data objects hand their
// work to.

// A page with a 3D view of world things.
class CWorldSink {
public:
    virtual ~CWorldSink() = default;
    // Shows what is to be drawn, framed anew; status says in words what was
    // drawn and what was left out.
    virtual void ShowWorld(std::unique_ptr<CWorldDrawList> list, const std::string& status) = 0;
};

// The building page: its groups to switch on and off and its doodad sets.
class CBuildingSink : public CWorldSink {
public:
    // groups: one name per mesh group of the draw lists to come, shown is
    // which start switched on; sets: the doodad sets' names, chosen the one
    // shown. chooseSet is called with the set the user picks.
    virtual void ShowBuildingParts(const std::vector<std::string>& groups, const std::vector<bool>& shown,
                                   const std::vector<std::string>& sets, size_t chosen,
                                   std::function<void(size_t set)> chooseSet) = 0;
};

// The map index page: which of the 64 x 64 tiles exist.
class CMapIndexSink {
public:
    virtual ~CMapIndexSink() = default;
    // tiles: row (tile Y) by row; openTile is called with a tile's X and Y
    // when the user picks an existing one.
    virtual void ShowMapIndex(const std::string& mapName, const std::array<bool, 64 * 64>& tiles,
                              const std::string& status, std::function<void(int x, int y)> openTile) = 0;
};
