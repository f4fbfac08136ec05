#include "CliCommand.h"
#include "CliSupport.h"

#include "BLP2PNGObject.h"
#include "MinimapIndex.h"
#include "MinimapStitcher.h"
#include "VellumObject.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum map DATA_DIR MAPNAME OUT.png [--size N]\n"
    "\n"
    "Stitches the minimap of the map MAPNAME (as the map's folder is named, for\n"
    "instance \"Azeroth\"; any case) into one PNG picture: the tiles that\n"
    "textures\\Minimap\\md5translate.trs lists for the map, each in its place\n"
    "(tile X to the right, tile Y down), over the rectangle they span. Tiles\n"
    "without a picture, or whose picture cannot be read, stay transparent.\n"
    "  --size N   scales the picture so that its longer side is N pixels\n"
    "             (default: every tile at the size of its picture, at most\n"
    "             16384 pixels a side)\n"
    "DATA_DIR may be a game client's data folder (its merged view; --locale L,\n"
    "--listfile FILE as for 'vellum list') or a single archive. The summary line\n"
    "names the picture's size, the tiles drawn and those left transparent.\n";

// The largest translation file read.
const uint32_t MaxIndexSize = 64u << 20;

bool ParseSize(const std::string& text, uint32_t& size)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    size = static_cast<uint32_t>(std::stoul(text));
    return size >= 1 && size <= World::CMinimapStitcher::MaxSide;
}

std::string TileName(const std::pair<int, int>& tile)
{
    char name[32];
    std::snprintf(name, sizeof name, "map%d_%02d", tile.first, tile.second);
    return name;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, Cli::WithArchiveOptions({"--size"}));
    if (parsed.Help())
        return Cli::Help(MapCommand);
    if (!parsed.Ok())
        return Cli::UsageError(MapCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 3)
        return Cli::UsageError(MapCommand);
    uint32_t size = 0;
    const std::vector<std::string> sizes = parsed.Values("--size");
    if (!sizes.empty() && !ParseSize(sizes.back(), size))
        return Cli::UsageError(MapCommand, "--size takes a number of pixels from 1 to 16384");
    const std::string& mapName = positional[1];
    const std::string& outPath = positional[2];

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    std::vector<unsigned char> bytes;
    if (archive.ReadWhole(World::CMinimapIndex::FileName, bytes, MaxIndexSize) != 0)
        return Cli::Fail(positional[0] + " holds no minimap index " + World::CMinimapIndex::FileName);
    const auto listed = World::CMinimapIndex::Tiles(std::string(bytes.begin(), bytes.end()), mapName);
    if (listed.empty())
        return Cli::Fail("the minimap index lists no tiles of the map " + mapName);

    const CBLP2PNGObject decoder;
    std::map<std::pair<int, int>, World::CMinimapStitcher::Image_t> tiles;
    size_t drawn = 0;
    for (const auto& tile : listed) {
        World::CMinimapStitcher::Image_t& image = tiles[tile.first];
        CBLP2PNGObject::Image_t decoded;
        int result = CBLP2PNGObject::ErrorInput;
        if (archive.ReadWhole(tile.second, bytes, CBLP2PNGObject::MaxFileSize) == 0)
            result = decoder.Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), decoded);
        if (result != CBLP2PNGObject::Success) {
            std::cerr << "vellum: " << TileName(tile.first) << " (" << tile.second
                      << ") left transparent: " << CBLP2PNGObject::ResultText(result) << '\n';
            continue;
        }
        image.width = decoded.width;
        image.height = decoded.height;
        image.rgba = std::move(decoded.rgba);
        ++drawn;
    }

    const World::CMinimapStitcher::Image_t stitched = World::CMinimapStitcher::Stitch(tiles, size);
    CBLP2PNGObject::Image_t picture;
    picture.width = stitched.width;
    picture.height = stitched.height;
    picture.hasAlpha = true;
    picture.rgba = stitched.rgba;
    const int written = decoder.WritePNG(picture, outPath);
    if (written != CBLP2PNGObject::Success)
        return Cli::Fail("cannot write " + outPath + ": " + CBLP2PNGObject::ResultText(written));
    const auto extent = World::CMinimapStitcher::Extent(tiles);
    std::cout << outPath << ": " << stitched.width << " x " << stitched.height << " pixels, tiles "
              << extent.first.first << "," << extent.first.second << " to " << extent.second.first << ","
              << extent.second.second << ": " << drawn << " drawn, " << listed.size() - drawn
              << " listed without a readable picture\n";
    return 0;
}

} // namespace

const CliCommand_t MapCommand = {"map", "stitch a map's minimap tiles into one picture", Usage, Run};
