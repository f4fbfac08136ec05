#include "CliCommand.h"
#include "CliSupport.h"

#include "BLP2PNGObject.h"
#include "EntryBatch.h"
#include "VellumObject.h"

#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum blp2png IN.blp OUT.png\n"
    "       vellum blp2png ARCHIVE ENTRY OUT.png\n"
    "       vellum blp2png --all ARCHIVE DIR [MASK] [--jobs N]\n"
    "\n"
    "Converts the top mip level of a BLP texture to a PNG file (RGBA, or RGB\n"
    "when the texture has no alpha): a file on disk, an entry of an archive,\n"
    "or with --all every entry matching MASK (default \"*.blp\") into\n"
    "DIR/<entry path>.png, recreating the archive's directories below DIR.\n"
    "Names that would leave DIR are refused and reported; the rest goes on.\n"
    "A texture that cannot be converted leaves no PNG behind. --jobs N converts\n"
    "N textures at once (default: the number of processors); each PNG appears\n"
    "only when complete, so an interrupted run leaves no partial file.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

// Reads an entry and converts it; a non-zero CBLP2PNGObject result, or
// ErrorInput when the entry cannot be read.
int ConvertEntry(const CVellumObject& archive, const std::string& entry, const std::string& pngPath)
{
    std::vector<unsigned char> bytes;
    if (archive.ReadWhole(entry, bytes, CBLP2PNGObject::MaxFileSize) != 0)
        return CBLP2PNGObject::ErrorInput;
    return CBLP2PNGObject().Convert(bytes.data(), static_cast<uint32_t>(bytes.size()), pngPath);
}

int ConvertAll(CVellumObject& archive, const std::string& dir, const std::string& mask, unsigned jobs,
               const std::string& path, const Cli::CArgs& parsed)
{
    Cli::EntryBatch_t batch;
    batch.pastVerb = "converted";
    batch.verb = "convert";
    batch.noun = "textures";
    batch.suffix = ".png";
    batch.jobs = jobs;
    batch.makerFor = [&](size_t worker) -> Cli::EntryBatch_t::Make_t {
        std::shared_ptr<CVellumObject> from = Cli::WorkerArchive(archive, worker, path, parsed);
        return [from](const std::string& entry, const std::string& png) {
            if (!from)
                return std::string("the archive cannot be opened again");
            const int result = ConvertEntry(*from, entry, png);
            return result == CBLP2PNGObject::Success ? std::string() : std::string(CBLP2PNGObject::ResultText(result));
        };
    };
    return Cli::RunEntryBatch(archive, dir, mask, batch);
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all"}, Cli::WithArchiveOptions({"--jobs"}));
    if (parsed.Help())
        return Cli::Help(Blp2PngCommand);
    if (!parsed.Ok())
        return Cli::UsageError(Blp2PngCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    if (positional.size() < 2 || positional.size() > 3)
        return Cli::UsageError(Blp2PngCommand);
    unsigned jobs = 1;
    std::string why;
    if (!Cli::JobCount(parsed, jobs, why))
        return Cli::UsageError(Blp2PngCommand, why);

    if (!all && positional.size() == 2) {
        const int result = CBLP2PNGObject().Convert(positional[0], positional[1]);
        if (result != CBLP2PNGObject::Success)
            return Cli::Fail("cannot convert " + positional[0] + ": " + CBLP2PNGObject::ResultText(result));
        return 0;
    }

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    if (all)
        return ConvertAll(archive, positional[1],
                          positional.size() > 2 && !positional[2].empty() ? positional[2] : "*.blp", jobs,
                          positional[0], parsed);
    const int result = ConvertEntry(archive, positional[1], positional[2]);
    if (result != CBLP2PNGObject::Success)
        return Cli::Fail("cannot convert " + positional[1] + ": " + CBLP2PNGObject::ResultText(result));
    return 0;
}

} // namespace

const CliCommand_t Blp2PngCommand = {"blp2png", "convert BLP textures to PNG files", Usage, Run};
