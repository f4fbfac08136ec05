#include "MinimapStitcher.h"

#include <algorithm>
#include <cmath>

namespace World {

std::pair<std::pair<int, int>, std::pair<int, int>> CMinimapStitcher::Extent(
    const std::map<std::pair<int, int>, Image_t>& tiles)
{
    int minX = 64, minY = 64, maxX = -1, maxY = -1;
    for (const auto& tile : tiles) {
        minX = std::min(minX, tile.first.first);
        maxX = std::max(maxX, tile.first.first);
        minY = std::min(minY, tile.first.second);
        maxY = std::max(maxY, tile.first.second);
    }
    return {{minX, minY}, {maxX, maxY}};
}

CMinimapStitcher::Image_t CMinimapStitcher::Stitch(const std::map<std::pair<int, int>, Image_t>& tiles, uint32_t size)
{
    Image_t out;
    if (tiles.empty())
        return out;
    const auto extent = Extent(tiles);
    const int minX = extent.first.first, minY = extent.first.second;
    const uint32_t columns = extent.second.first - minX + 1, rows = extent.second.second - minY + 1;

    uint32_t tileSide = 0;
    for (const auto& tile : tiles)
        if (tile.second.rgba.size() == size_t(tile.second.width) * tile.second.height * 4)
            tileSide = std::max({tileSide, tile.second.width, tile.second.height});
    if (tileSide == 0)
        tileSide = 256;   // no picture at all: the usual tile size
    std::vector<const Image_t*> grid(size_t(columns) * rows, nullptr);
    for (const auto& tile : tiles) {
        const Image_t& image = tile.second;
        if (image.width > 0 && image.height > 0 && image.rgba.size() == size_t(image.width) * image.height * 4)
            grid[size_t(tile.first.second - minY) * columns + (tile.first.first - minX)] = &image;
    }

    const uint64_t canvasWidth = uint64_t(columns) * tileSide, canvasHeight = uint64_t(rows) * tileSide;
    const uint64_t longest = std::max(canvasWidth, canvasHeight);
    uint64_t target = size == 0 ? longest : size;
    target = std::min<uint64_t>(target, MaxSide);
    out.width = static_cast<uint32_t>(std::max<uint64_t>(1, (canvasWidth * target + longest / 2) / longest));
    out.height = static_cast<uint32_t>(std::max<uint64_t>(1, (canvasHeight * target + longest / 2) / longest));
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);

    for (uint32_t oy = 0; oy < out.height; ++oy) {
        const uint64_t y0 = oy * canvasHeight / out.height;
        const uint64_t y1 = std::max(y0 + 1, (oy + 1) * canvasHeight / out.height);
        for (uint32_t ox = 0; ox < out.width; ++ox) {
            const uint64_t x0 = ox * canvasWidth / out.width;
            const uint64_t x1 = std::max(x0 + 1, (ox + 1) * canvasWidth / out.width);
            // Colours weighted by their alpha, so transparent neighbours do
            // not darken the edges.
            uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
            for (uint64_t sy = y0; sy < y1; ++sy) {
                for (uint64_t sx = x0; sx < x1; ++sx) {
                    ++count;
                    const Image_t* tile = grid[size_t(sy / tileSide) * columns + size_t(sx / tileSide)];
                    if (!tile)
                        continue;
                    const size_t px = size_t((sx % tileSide) * tile->width / tileSide);
                    const size_t py = size_t((sy % tileSide) * tile->height / tileSide);
                    const uint8_t* p = &tile->rgba[(py * tile->width + px) * 4];
                    r += uint64_t(p[0]) * p[3];
                    g += uint64_t(p[1]) * p[3];
                    b += uint64_t(p[2]) * p[3];
                    a += p[3];
                }
            }
            uint8_t* q = &out.rgba[(size_t(oy) * out.width + ox) * 4];
            if (a > 0) {
                q[0] = static_cast<uint8_t>((r + a / 2) / a);
                q[1] = static_cast<uint8_t>((g + a / 2) / a);
                q[2] = static_cast<uint8_t>((b + a / 2) / a);
                q[3] = static_cast<uint8_t>((a + count / 2) / count);
            }
        }
    }
    return out;
}

} // namespace World
