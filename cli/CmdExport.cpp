/*
 * Runs the export subcommand: it reads the command line, tells from an entry's suffix whether a
 * model, a building or a terrain tile is meant, and picks a path. A single model goes on to the
 * m2x command with the same arguments. A single building, a tile or a rectangle of tiles goes
 * through ExportWorld to CWorldExporter. With --all, ExportAll hands RunEntryBatch callbacks that
 * make the same choice for each entry. Run fills one request from the options, which the world
 * paths complete, and failures travel as text, empty meaning success, until they become an exit
 * code.
 */
#include "CliCommand.h"
#include "CliSupport.h"

#include "EntryBatch.h"
#include "ModelBatch.h"
#include "ExportFormat.h"
#include "ModelDressing.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "VellumObject.h"
#include "WorldExporter.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const Usage =
    "usage: vellum export DATA_DIR ARCHIVE ENTRY OUT [--doodad-set N] [--no-doodads]\n"
    "                     [--no-building-doodads] [--maps] [--collision]\n"
    "       vellum export DATA_DIR ARCHIVE --tiles MAPNAME X0 Y0 X1 Y1 OUT [options]\n"
    "       vellum export --all DATA_DIR ARCHIVE OUTDIR [MASK] [--format EXT] [--jobs N]\n"
    "                     [options]\n"
    "\n"
    "Exports ENTRY (its name inside ARCHIVE) in the format OUT's extension names\n"
    "(.glb, .gltf, .obj, .fbx, .dae; .x for models only), with its textures as\n"
    "PNG pictures (beside OUT, or inside a .glb):\n"
    "  a model (.m2, .mdx) as 'vellum m2x' exports it, with its options\n"
    "    (--display, --skin, --quiet, ...);\n"
    "  a building (.wmo, its root file): one node per group named after it,\n"
    "    its materials, and the models of its doodad set (--doodad-set N,\n"
    "    default 0), each model one mesh placed again by a node per placement;\n"
    "  a terrain tile (.adt): one mesh per chunk with normals and texture\n"
    "    coordinates (holes left open), each chunk's texture layers baked into\n"
    "    one picture by their alpha maps, and the tile's placed models and\n"
    "    buildings (with the models of each building's doodad set).\n"
    "  --no-doodads           leaves every placed model out (buildings stay)\n"
    "  --collision            also each building group's triangles the game only\n"
    "                         collides with (no material; left out by default),\n"
    "                         as a part of the group with the material \"collision\"\n"
    "  --no-building-doodads  keeps the tile's own models, leaves out those\n"
    "                         inside its buildings\n"
    "  --maps                 also writes the tile's height map (16-bit grey PNG,\n"
    "                         lowest to highest height of the tile; the range is\n"
    "                         in the summary) and each layer's alpha map (8-bit\n"
    "                         grey PNG) into the folder OUT_maps beside OUT\n"
    "With --tiles, the tiles MAPNAME_X_Y.adt of World\\Maps\\MAPNAME\\ from X0,Y0 to\n"
    "X1,Y1 go into one scene; missing tiles are named and passed over.\n"
    "Axes as the model exports: Y up; tiles keep their world positions, so tiles\n"
    "exported one by one line up when imported together.\n"
    "With --all, every listed entry matching MASK (default \"*.m2\") is exported\n"
    "into OUTDIR/<entry path>.EXT (EXT from --format, default glb), as\n"
    "'vellum m2x --all' does; names that would leave OUTDIR are refused.\n"
    "--jobs N exports N entries at once (default: the number of processors);\n"
    "the files and messages are those of one job, in the same order, and each\n"
    "entry's files appear only when complete, so an interrupted run leaves no\n"
    "partial file.\n"
    "Buildings and tiles read their group files, textures and placed models\n"
    "from ARCHIVE (a data folder's merged view when ARCHIVE is a folder; --locale\n"
    "L, --listfile FILE). A part that cannot be read is left out and named; the\n"
    "exit code is 1 only when nothing could be exported. Nothing is written into\n"
    "an archive.\n";

// Unknown stands for a name with none of the handled suffixes: Run refuses such an entry, and the
// batch filter passes it over.
enum class Kind { Model, Building, Tile, Unknown };

// A building's group file (.wmo): its root's name followed by "_NNN".
bool IsGroupFile(const std::string& entry)
{
    // In "Hall_012.wmo" the dot is at index 8, so index 4 must hold the underscore and 5 to 7 the
    // digits. A dot with fewer than four characters before it is turned away first, because dot -
    // 4 would wrap around and index outside the string.
    const size_t dot = entry.rfind('.');
    if (dot == std::string::npos || dot < 4 || entry[dot - 4] != '_')
        return false;
    // The casts matter for names with bytes above 127: isdigit is undefined for negative values,
    // which a plain char may give.
    return std::isdigit(static_cast<unsigned char>(entry[dot - 3])) &&
           std::isdigit(static_cast<unsigned char>(entry[dot - 2])) &&
           std::isdigit(static_cast<unsigned char>(entry[dot - 1]));
}

// Judges by the suffix alone, without regard to ASCII case, so "A.M2" is a Model. A building's
// group file comes out as Building too; IsGroupFile is what tells it from a root file.
Kind KindOf(const std::string& entry)
{
    std::string lower = entry;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto ends = [&](const char* suffix) {
        const std::string s(suffix);
        // The strict comparison keeps the subtraction from wrapping and demands something before
        // the suffix: "a.m2" matches ".m2" from index 1, while a bare ".m2" does not match and
        // ends up Unknown.
        return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".m2") || ends(".mdx"))
        return Kind::Model;
    if (ends(".wmo"))
        return Kind::Building;
    if (ends(".adt"))
        return Kind::Tile;
    return Kind::Unknown;
}

// Only exactly 1 takes the singular, so zero reads as "0 tiles".
std::string Count(unsigned count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Composes the one-line summary from the builder's report, the writer's material count and the
// request. The request is needed because it decides which counts make sense and how the left-out
// triangles are worded.
std::string Describe(const CWorldExporter::Summary_t& s, const CWorldExporter::Request_t& request)
{
    const CWorldSceneBuilder::Report_t& r = s.report;
    std::string text;
    // Tiles and chunks are named for a single tile as well as for a rectangle; a building has
    // neither.
    if (request.what != CWorldExporter::Request_t::What::Building)
        text += Count(s.tiles, "tile", "tiles") + ", " + Count(r.chunks, "chunk", "chunks") + ", ";
    // The collision count has three wordings: nothing when it is zero, "of them" when the option
    // put those triangles into the export, and "left out" when it did not. With 12 such triangles
    // and no --collision, the text gains " (12 for collisions only left out)".
    text += Count(r.groups, "group", "groups") + ", " + Count(r.vertices, "vertex", "vertices") + ", " +
            Count(r.triangles, "triangle", "triangles") +
            (r.collisionTriangles == 0 ? std::string()
             : request.options.collision
                 ? " (" + std::to_string(r.collisionTriangles) + " of them for collisions only)"
                 : " (" + std::to_string(r.collisionTriangles) + " for collisions only left out)") +
            ", " + Count(s.written.materials, "material", "materials") +
            ", " + Count(r.textures, "picture", "pictures") + " (" + std::to_string(r.texturesMissing) +
            " textures not found), " + Count(r.doodads, "model", "models") + " placed (" + std::to_string(r.models) +
            " distinct)";
    // A building is described by the doodad set asked for, a tile or rectangle by how many
    // buildings were placed in it.
    if (request.what == CWorldExporter::Request_t::What::Building)
        text += " from doodad set " + std::to_string(request.options.doodadSet);
    else
        text += ", " + Count(r.buildings, "building", "buildings") + " placed";
    if (!r.skipped.empty())
        text += ", " + std::to_string(r.skipped.size()) + " parts skipped";
    return text;
}

// One building or tile (or rectangle); "" when it worked, else why not.
std::string ExportWorld(const std::shared_ptr<CEntrySource>& source, const CWorldExporter::Request_t& request,
                        const std::string& out, bool quietSkips, std::string* line)
{
    // FromPath fills this in; it is read only after the call has succeeded.
    ExportFormat::Kind kind;
    if (!ExportFormat::FromPath(out, kind))
        return "unknown format of " + out;
    const TResult<CWorldExporter::Summary_t> result = CWorldExporter::Export(source, request, kind, out);
    if (!result)
        return result.Error();
    const CWorldExporter::Summary_t& summary = result.Value();
    // Skipped parts do not make the export fail, so they are named on stderr while the function
    // still reports success.
    if (!quietSkips)
        for (const std::string& skipped : summary.report.skipped)
            std::cerr << "vellum: skipped " << skipped << '\n';
    // The caller may pass null when it wants no summary. On failure the string is left untouched,
    // since both error returns come earlier.
    if (line) {
        *line = out + ": " + Describe(summary, request);
        if (summary.heights)
            *line += "; height map " + summary.mapFolder + " from " + std::to_string(summary.minHeight) + " to " +
                     std::to_string(summary.maxHeight) + " yards, " + Count(summary.mapFiles, "map", "maps") +
                     " written";
    }
    return std::string();
}


// Takes plain decimal digits only: a sign, a space or an empty text is refused. The limit of five
// digits keeps the value at 99999 or below, so stoi cannot throw for overflow. The value is stored
// before the range check, so callers may use it only when the result is true.
bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// Sets up one batch over models, buildings and tiles. The callbacks hold references to locals of
// this function, which is sound because RunEntryBatch is called before it returns.
int ExportAll(const std::string& dataDir, const std::string& archivePath, const std::string& dir,
              const std::string& mask, const std::string& extension, unsigned jobs,
              const CWorldExporter::Request_t& base, const Cli::CArgs& parsed)
{
    CVellumObject archive;
    CModelObject models;
    // A non-zero result is already the exit code and is passed on as it is; zero means the setup
    // may go on.
    if (const int failed = Cli::PrepareModels(models, dataDir, archivePath, true, parsed, archive))
        return failed;
    Cli::CModelDressing dressing;
    if (const int failed = dressing.Parse(parsed, true, ExportCommand))
        return failed;
    // Has to follow PrepareModels, which opens the archive that is handed on here.
    dressing.UseClient(dataDir, archivePath, archive, parsed);
    Cli::EntryBatch_t batch;
    batch.pastVerb = "exported";
    batch.verb = "export";
    batch.noun = "entries";
    // Run has taken a leading dot off the extension, so exactly one is put back: "glb" gives
    // ".glb".
    batch.suffix = "." + extension;
    batch.jobs = jobs;
    // Models, buildings' root files and tiles; a building's group files come with their root.
    batch.takes = [](const std::string& entry) {
        // With a wide mask such as "*", "Hall.wmo" is taken and "Hall_000.wmo" is not; without the
        // second test the group file would be exported as a building of its own.
        const Kind kind = KindOf(entry);
        return kind != Kind::Unknown && !(kind == Kind::Building && IsGroupFile(entry));
    };
    // Models as m2x --all exports them; each worker reads buildings and tiles
    // through the archive it reads models through.
    Cli::CModelBatch modelStep(dataDir, archivePath, parsed, dressing, *batch.notes, models, archive, jobs, true);
    // Atomic because the functions of several workers may add to it at the same time.
    std::atomic<unsigned> skipped{0};
    // Works in two stages: called with a worker's number, it fetches that worker's own models and
    // archive, then returns the function that exports one entry with them.
    batch.makerFor = [&](size_t worker) -> Cli::EntryBatch_t::Make_t {
        std::shared_ptr<Cli::CModelBatch::Worker_t> own = modelStep.WorkerFor(worker);
        std::shared_ptr<CEntrySource> source = own->archive->EntrySource();
        // The worker and its source are captured by value, since they are locals of the enclosing
        // lambda and would be gone once it returns. The shared pointers keep them alive as long as
        // the returned function exists. What belongs to ExportAll is captured by reference.
        return [&, own, source](const std::string& entry, const std::string& path) {
            // A worker that could not be set up answers each entry with the same message; the test
            // must come before its models are used below.
            if (!own->failure.empty())
                return own->failure;
            const Kind kind = KindOf(entry);
            if (kind == Kind::Model)
                return modelStep.Export(*own->models, entry, path);
            // The texts are wrapped in std::string because the lambda has no declared return type,
            // so its returns must all deduce the same one.
            if (kind == Kind::Unknown)
                return std::string("not a model, building or tile");
            // A copy for each entry: the base request is shared between workers and must stay
            // unchanged while what and entry are filled in.
            CWorldExporter::Request_t request = base;
            request.what = kind == Kind::Building ? CWorldExporter::Request_t::What::Building
                                                  : CWorldExporter::Request_t::What::Tile;
            request.entry = entry;
            ExportFormat::Kind format;
            if (!ExportFormat::FromPath(path, format))
                return std::string("unknown format");
            const TResult<CWorldExporter::Summary_t> result = CWorldExporter::Export(source, request, format, path);
            if (!result)
                return result.Error();
            // Unlike a single export, the batch only counts skipped parts and does not name them.
            // Entries that failed have returned above and add nothing.
            skipped += static_cast<unsigned>(result.Value().report.skipped.size());
            return std::string();
        };
    };
    // Reads the counter when it is called, not here, so it sees what the workers have added by
    // then.
    batch.details = [&] { return Count(skipped, "part", "parts") + " of buildings and tiles skipped"; };
    return Cli::RunEntryBatch(archive, dir, mask, batch);
}

// Settles the shared options first, then branches to --all, --tiles or a single entry. On the
// world path that does not use --all, the archive is opened only after the arguments have passed,
// so a usage error is reported without touching it.
int Run(const std::vector<std::string>& args)
{
    // The first list holds plain flags, the second options that take a value. The dressing options
    // and --quiet are accepted here because a model's arguments go on to m2x unchanged.
    Cli::CArgs parsed(args, {"--all", "--tiles", "--no-doodads", "--no-building-doodads", "--maps", "--quiet", "--collision"},
                      Cli::WithArchiveOptions(Cli::CModelDressing::WithOptions({"--format", "--doodad-set", "--jobs"})));
    if (parsed.Help())
        return Cli::Help(ExportCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ExportCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const std::vector<std::string> formats = parsed.Values("--format"), sets = parsed.Values("--doodad-set");

    CWorldExporter::Request_t request;
    request.maps = parsed.Flag("--maps");
    request.options.doodads = !parsed.Flag("--no-doodads");
    request.options.buildingDoodads = !parsed.Flag("--no-building-doodads");
    request.options.collision = parsed.Flag("--collision");
    if (sets.size() > 1)
        return Cli::UsageError(ExportCommand, "--doodad-set may be given once");
    if (!sets.empty()) {
        int set = 0;
        // The lower bound of 0 is what makes the later cast to size_t harmless.
        if (!ParseNumber(sets[0], 0, 65535, set))
            return Cli::UsageError(ExportCommand, "--doodad-set takes a number from 0 to 65535");
        request.options.doodadSet = static_cast<size_t>(set);
    }

    if (parsed.Flag("--all")) {
        if (positional.size() < 3 || positional.size() > 4 || formats.size() > 1 || parsed.Flag("--tiles"))
            return Cli::UsageError(ExportCommand);
        // Both "glb" and ".glb" are accepted, as one leading dot is removed.
        std::string extension = formats.empty() ? "glb" : formats[0];
        if (!extension.empty() && extension[0] == '.')
            extension.erase(0, 1);
        ExportFormat::Kind kind;
        // A made-up file name puts the extension through the same check that the real output paths
        // get later, so an unknown format stops the run before anything is opened.
        if (!ExportFormat::FromPath("entry." + extension, kind))
            return Cli::UsageError(ExportCommand, "unknown format " + extension);
        unsigned jobs = 1;
        std::string why;
        if (!Cli::JobCount(parsed, jobs, why))
            return Cli::UsageError(ExportCommand, why);
        // A missing or empty mask falls back to models only; buildings and tiles are exported when
        // the mask matches them, for instance "*.wmo".
        return ExportAll(positional[0], positional[1], positional[2],
                         positional.size() > 3 && !positional[3].empty() ? positional[3] : "*.m2", extension, jobs,
                         request, parsed);
    }
    if (!formats.empty() || !parsed.Values("--jobs").empty())
        return Cli::UsageError(ExportCommand, "--format and --jobs go with --all");

    std::string out, entry;
    if (parsed.Flag("--tiles")) {
        // The eight are DATA_DIR, ARCHIVE, MAPNAME, the four tile numbers and OUT.
        if (positional.size() != 8)
            return Cli::UsageError(ExportCommand);
        request.what = CWorldExporter::Request_t::What::Tiles;
        request.map = positional[2];
        // Pointing at the request's fields lets one loop parse arguments 3 to 6 in place: "30 31
        // 32 33" sets x0 to 30, y0 to 31, x1 to 32 and y1 to 33.
        int* corners[] = {&request.x0, &request.y0, &request.x1, &request.y1};
        for (int i = 0; i < 4; ++i)
            if (!ParseNumber(positional[3 + i], 0, 63, *corners[i]))
                return Cli::UsageError(ExportCommand, "tile numbers run from 0 to 63");
        // The name stands for a single folder below World\Maps, so a separator of either kind is
        // refused.
        if (request.map.empty() || request.map.find_first_of("\\/") != std::string::npos)
            return Cli::UsageError(ExportCommand, "MAPNAME is a map folder's name");
        out = positional[7];
        // Serves only the error message at the end; a rectangle is described by map and corners,
        // and request.entry stays unset.
        entry = request.map;
    } else {
        if (positional.size() != 4)
            return Cli::UsageError(ExportCommand);
        entry = positional[2];
        out = positional[3];
        const Kind kind = KindOf(entry);
        if (kind == Kind::Unknown)
            return Cli::UsageError(ExportCommand, "ENTRY must be a model (.m2), a building (.wmo) or a tile (.adt)");
        if (kind == Kind::Model) {
            // Models have a check of their own because they may be written as .x, which the check
            // for buildings and tiles further down turns away.
            if (!CModelObject::IsExportFormat(Figurant::Widen(out)))
                return Cli::UsageError(ExportCommand, "OUT must end in .glb, .gltf, .obj, .fbx, .dae or .x");
            // A model exports exactly as m2x exports it (its options, summary and refusals).
            if (parsed.Flag("--maps") || parsed.Flag("--no-doodads") || parsed.Flag("--no-building-doodads") ||
                parsed.Flag("--collision") || !sets.empty())
                return Cli::UsageError(ExportCommand, "--maps, --doodad-set and --no-doodads are for buildings and tiles");
            // m2x gets the raw arguments and parses them afresh. Its own option list has none of
            // the options refused just above, so they must be caught here.
            return M2XCommand.run(args);
        }
        request.what = kind == Kind::Building ? CWorldExporter::Request_t::What::Building
                                              : CWorldExporter::Request_t::What::Tile;
        request.entry = entry;
    }
    ExportFormat::Kind kind;
    // FromPath also recognises .x, so that format needs a separate refusal.
    if (!ExportFormat::FromPath(out, kind) || kind == ExportFormat::Kind::X)
        return Cli::UsageError(ExportCommand, "OUT must end in .glb, .gltf, .obj, .fbx or .dae");

    // Buildings and tiles read from ARCHIVE alone; DATA_DIR takes its place among the arguments
    // but is not used on this path.
    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[1], parsed))
        return failed;
    std::string line;
    const std::string why = ExportWorld(archive.EntrySource(), request, out, false, &line);
    if (!why.empty())
        return Cli::Fail("cannot export " + entry + ": " + why);
    std::cout << line << '\n';
    return 0;
}

} // namespace

const CliCommand_t ExportCommand = {"export", "export a model, a building or a terrain tile as glTF, OBJ, FBX or COLLADA",
                                    Usage, Run};
