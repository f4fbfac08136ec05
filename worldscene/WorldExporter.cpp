/*
 * Runs an export from request to files. Export has CWorldSceneBuilder fill a scene from one
 * building or from tiles, merges the reports, writes the pictures and then the scene file, and
 * last the height and alpha maps if asked. A tile that fails is noted and passed over as long as
 * another one can be read, while a failed write ends the export; files written before that stay on
 * disk. Output paths are handled as UTF-8, hence the u8path calls.
 */
#include "WorldExporter.h"

#include "GreyPng.h"
#include "TerrainMeshBuilder.h"
#include "WdtReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// Whether the tile's map stores 8-bit alpha maps; its index says so, and
// a map without a readable index is taken to store 4-bit ones.
bool BigAlpha(CEntrySource& source, const std::string& mapIndex)
{
    if (mapIndex.empty())
        return false;
    TResult<CEntrySource::Bytes_t> bytes = source.Read(mapIndex);
    if (!bytes)
        return false;
    const World::Result<World::Wdt_t> wdt = World::CWdtReader::Read(bytes.Value().data(), bytes.Value().size());
    return wdt.Ok() && wdt.value.BigAlpha();
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // A failed open leaves the stream in a failed state, so the write does nothing and the check
    // after the flush catches that as well as a failed write.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The tile's height map and alpha maps into folder (prefix before each name).
unsigned WriteMaps(const World::Adt_t& adt, const std::string& folder, const std::string& prefix,
                   CWorldExporter::Summary_t& summary, std::string& error)
{
    // The count also covers files written before a failure; the caller tells a failure by a
    // non-empty error.
    unsigned written = 0;
    const World::HeightMap_t heights = World::CTerrainMeshBuilder::HeightMap(adt);
    if (!adt.chunks.empty()) {
        const std::string path = folder + "/" + prefix + "height.png";
        if (!GreyPng::Write16(path, heights.width, heights.height, heights.pixels)) {
            error = "cannot write " + path;
            return written;
        }
        ++written;
        // The first height map sets the range and later ones widen it: 10 to 50, then -5 to 30,
        // gives -5 to 50. That is why heights is set only afterwards.
        summary.minHeight = summary.heights ? std::min(summary.minHeight, heights.minHeight) : heights.minHeight;
        summary.maxHeight = summary.heights ? std::max(summary.maxHeight, heights.maxHeight) : heights.maxHeight;
        summary.heights = true;
    }
    for (const World::AlphaImage_t& alpha : World::CTerrainMeshBuilder::AlphaImages(adt)) {
        const std::string path = folder + "/" + prefix + "alpha_" + std::to_string(alpha.chunkX) + "_" +
                                 std::to_string(alpha.chunkY) + "_" + std::to_string(alpha.layer) + ".png";
        if (!GreyPng::Write8(path, alpha.width, alpha.height, alpha.pixels)) {
            error = "cannot write " + path;
            return written;
        }
        ++written;
    }
    return written;
}

} // namespace

std::string CWorldExporter::TileName(const std::string& map, int x, int y)
{
    return "World\\Maps\\" + map + "\\" + map + "_" + std::to_string(x) + "_" + std::to_string(y) + ".adt";
}

std::string CWorldExporter::MapIndexName(const std::string& tileName)
{
    // The map's name may itself hold underscores and digits, as only the last two number groups
    // are cut off: A_1_30_40.adt gives A_1.wdt. The folder part is kept as it stands.
    static const std::regex tile(R"(^(.*[\\/])?([^\\/]+)_\d{1,2}_\d{1,2}\.adt$)", std::regex::icase);
    std::smatch match;
    if (!std::regex_match(tileName, match, tile))
        return std::string();
    return match[1].str() + match[2].str() + ".wdt";
}

std::string CWorldExporter::MapFolder(const std::string& outPath)
{
    std::filesystem::path path = std::filesystem::u8path(outPath);
    // Drops the last extension first: out/city.glb gives out/city_maps.
    path.replace_extension();
    return path.u8string() + "_maps";
}

TResult<CWorldExporter::Summary_t> CWorldExporter::Export(const std::shared_ptr<CEntrySource>& source,
                                                          const Request_t& request, ExportFormat::Kind kind,
                                                          const std::string& outPath)
{
    using Result = TResult<Summary_t>;
    if (kind == ExportFormat::Kind::X)
        return Result::Fail("buildings and tiles are written as .glb, .gltf, .obj, .fbx or .dae, not .x");
    Summary_t summary;
    Scene::Scene_t scene;
    // The builder fills this same scene object, which is written out further down.
    CWorldSceneBuilder builder(source, scene, request.options);
    std::vector<std::pair<std::string, World::Adt_t>> tiles;

    if (request.what == Request_t::What::Building) {
        const CStatus status = builder.AddBuilding(request.entry);
        if (!status)
            return Result::Fail(status.Error());
    } else {
        std::vector<std::string> names;
        if (request.what == Request_t::What::Tile) {
            names.push_back(request.entry);
        } else {
            // The corners may come in either order: (33, 40) and (32, 41) give 32_40, 33_40, 32_41
            // and 33_41. There is at least one name, which front() below needs.
            for (int y = std::min(request.y0, request.y1); y <= std::max(request.y0, request.y1); ++y)
                for (int x = std::min(request.x0, request.x1); x <= std::max(request.x0, request.x1); ++x)
                    names.push_back(TileName(request.map, x, y));
        }
        // One index serves the whole rectangle, since its tiles belong to the same map.
        const bool bigAlpha = BigAlpha(*source, MapIndexName(names.front()));
        std::vector<std::string> failures;
        for (const std::string& name : names) {
            World::Adt_t adt;
            const CStatus status = builder.AddTile(name, bigAlpha, request.maps ? &adt : nullptr);
            if (!status) {
                failures.push_back(status.Error());
                continue;
            }
            ++summary.tiles;
            if (request.maps)
                tiles.emplace_back(name, std::move(adt));
        }
        // Fails only if no tile could be read, with the first tile's reason; otherwise the
        // failures go into the report.
        if (summary.tiles == 0)
            return Result::Fail(failures.empty() ? std::string("no tile") : failures.front());
        summary.report.skipped = failures;
    }

    // Report() replaces the whole report, so the tile failures are saved first and put back in
    // front.
    const std::vector<std::string> tileFailures = summary.report.skipped;
    summary.report = builder.Report();
    summary.report.skipped.insert(summary.report.skipped.begin(), tileFailures.begin(), tileFailures.end());

    const std::filesystem::path out = std::filesystem::u8path(outPath);
    // A bare file name has no parent, so its pictures go to the current folder.
    const std::string folder = out.has_parent_path() ? out.parent_path().u8string() : std::string(".");
    if (kind != ExportFormat::Kind::Glb) {
        // The pictures' names are made here from their last name part alone,
        // so none lands outside the output's folder.
        for (const Scene::Image_t& image : scene.images)
            if (!WriteFile(folder + "/" + image.fileName, image.png))
                return Result::Fail("cannot write " + folder + "/" + image.fileName);
    }
    const TResult<CSceneWriter::Written_t> written = CSceneWriter::Write(scene, kind, outPath);
    if (!written)
        return Result::Fail("cannot write " + outPath + ": " + written.Error());
    summary.written = written.Value();

    if (request.maps && !tiles.empty()) {
        summary.mapFolder = MapFolder(outPath);
        std::error_code code;
        std::filesystem::create_directories(std::filesystem::u8path(summary.mapFolder), code);
        for (const auto& [name, adt] : tiles) {
            std::string prefix;
            if (request.what == Request_t::What::Tiles) {
                const size_t slash = name.find_last_of("\\/");
                // Cuts off the folder and the four characters of .adt, so Azeroth_38_46.adt gives
                // Azeroth_38_46_ and tiles sharing the folder do not overwrite each other's maps.
                // Names here come from TileName, so both parts are there to cut.
                prefix = name.substr(slash + 1, name.size() - slash - 5) + "_";
            }
            std::string error;
            summary.mapFiles += WriteMaps(adt, summary.mapFolder, prefix, summary, error);
            if (!error.empty())
                return Result::Fail(error);
        }
    }
    return Result::Ok(summary);
}
