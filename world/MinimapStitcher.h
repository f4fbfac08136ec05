#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace World {

// Puts a map's minimap tiles together into one picture: the rectangle of
// tiles the map lists, each tile in its place (x to the right, y down),
// tiles without a picture transparent.
class CMinimapStitcher {
public:
    struct Image_t {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> rgba;   // rows top to bottom
    };

    // The largest picture made (either side).
    static constexpr uint32_t MaxSide = 16384;

    // tiles: the listed tiles, with their pictures (an empty picture for a
    // tile whose picture could not be read). size 0 keeps each tile at the
    // size of the largest tile picture; otherwise the whole picture is
    // scaled to fit size pixels on its longer side (averaging when it
    // shrinks). Pictures of other sizes are scaled to that tile size.
    static Image_t Stitch(const std::map<std::pair<int, int>, Image_t>& tiles, uint32_t size);

    // The first and last tile of the rectangle, as (x, y).
    static std::pair<std::pair<int, int>, std::pair<int, int>> Extent(const std::map<std::pair<int, int>, Image_t>& tiles);
};

} // namespace World
