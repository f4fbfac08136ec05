#pragma once
#include "EntrySource.h"
#include "ExportFormat.h"
#include "Result.h"
#include "SceneWriter.h"
#include "WorldSceneBuilder.h"

#include <memory>
#include <string>

// Exports a building, a tile or a rectangle of a map's tiles into one
// interchange file: the scene (CWorldSceneBuilder), its pictures beside the
// file or inside a binary glTF, and with maps a tile's height map (16-bit
// grey) and each layer's alpha map (8-bit grey) into a folder beside it.
class CWorldExporter {
public:
    struct Request_t {
        enum class What { Building, Tile, Tiles };
        What what = What::Building;
        std::string entry;             // a building's or tile's entry name
        std::string map;               // Tiles: the map's name, as its folder is named
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // Tiles: the rectangle, both corners included
        bool maps = false;
        CWorldSceneBuilder::Options_t options;
    };

    struct Summary_t {
        CWorldSceneBuilder::Report_t report;
        CSceneWriter::Written_t written;
        unsigned tiles = 0;            // tiles read
        bool heights = false;          // a height map was made
        float minHeight = 0.0f;
        float maxHeight = 0.0f;
        unsigned mapFiles = 0;         // height and alpha map pictures written
        std::string mapFolder;
    };

    static TResult<Summary_t> Export(const std::shared_ptr<CEntrySource>& source, const Request_t& request,
                                     ExportFormat::Kind kind, const std::string& outPath);

    // "World\Maps\Azeroth\Azeroth_38_46.adt" for ("Azeroth", 38, 46).
    static std::string TileName(const std::string& map, int x, int y);
    // The map index beside a tile: "World\Maps\Azeroth\Azeroth.wdt"; empty
    // when the name is not a tile's "Map_X_Y.adt".
    static std::string MapIndexName(const std::string& tileName);
    // The folder the maps of an export to outPath go into: "OUT_maps".
    static std::string MapFolder(const std::string& outPath);
};
