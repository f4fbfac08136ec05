#pragma once
#include <map>
#include <string>
#include <utility>

namespace World {

// The minimap's translation file (textures\Minimap\md5translate.trs): blocks
// opened by "dir: MapName", each line naming a tile's picture as
// "MapName\mapX_YY.blp" and the stored picture (a hash name, relative to
// textures\Minimap\) separated by a tab. Older files have the two columns
// the other way round; both are read.
class CMinimapIndex {
public:
    static const char* const FileName;   // the translation file's entry name
    static const char* const Folder;     // where the pictures lie, with the trailing "\"

    // The entry name of each of the map's tiles' pictures by tile (x, y) as
    // in the tile file names "Map_X_Y.adt". Map names compare without
    // regard to case; lines that do not parse are passed over.
    static std::map<std::pair<int, int>, std::string> Tiles(const std::string& text, const std::string& mapName);
};

} // namespace World
