/*
 * Runs the extract subcommand, which writes one entry, or each listed entry that matches a mask,
 * to files. Run checks the arguments and opens the archive, then either calls ExtractOne directly
 * or lets ExtractAll drive it through RunEntryBatch. In a batch each worker reads through the
 * archive object WorkerArchive gives it, so the archive opened by Run is not used directly by the
 * extracting functions.
 */
#include "CliCommand.h"
#include "CliSupport.h"

#include "EntryBatch.h"
#include "VellumObject.h"

#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum extract ARCHIVE ENTRY OUTFILE\n"
    "       vellum extract ARCHIVE --all DIR [MASK] [--jobs N]\n"
    "\n"
    "Writes one entry to OUTFILE, or every listed entry matching MASK (default\n"
    "\"*\") into DIR, recreating the archive's directories below DIR. Names that\n"
    "would leave DIR (absolute, \"..\", \"/\" inside a name) are refused and\n"
    "reported; the rest goes on. The archive itself is never changed.\n"
    "--jobs N extracts N entries at once (default: the number of processors);\n"
    "each file appears only when complete, so an interrupted run leaves no\n"
    "partial file.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

// Extracts one entry; a failure leaves no partial file behind.
bool ExtractOne(CVellumObject& archive, const std::string& entry, const std::string& path)
{
    // The archive reports success as zero; here that becomes true.
    return archive.ExtractFileReplacing(entry, path) == 0;
}

int ExtractAll(CVellumObject& archive, const std::string& dir, const std::string& mask, unsigned jobs,
               const std::string& path, const Cli::CArgs& parsed)
{
    Cli::EntryBatch_t batch;
    batch.pastVerb = "extracted";
    batch.verb = "extract";
    batch.noun = "entries";
    batch.jobs = jobs;
    batch.makerFor = [&](size_t worker) -> Cli::EntryBatch_t::Make_t {
        // Fetched once per worker and then kept by the returned function, whose captured shared
        // pointer holds it for as long as entries are handed out.
        std::shared_ptr<CVellumObject> from = Cli::WorkerArchive(archive, worker, path, parsed);
        return [from](const std::string& entry, const std::string& file) {
            // A worker without an archive does not stop the batch from here: each entry it
            // receives is reported as failed with this text.
            if (!from)
                return std::string("the archive cannot be opened again");
            return ExtractOne(*from, entry, file) ? std::string() : std::string("the entry cannot be read or written");
        };
    };
    return Cli::RunEntryBatch(archive, dir, mask, batch);
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all"}, Cli::WithArchiveOptions({"--jobs"}));
    if (parsed.Help())
        return Cli::Help(ExtractCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ExtractCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    // With --all the arguments are ARCHIVE, DIR and an optional MASK; without it exactly ARCHIVE,
    // ENTRY and OUTFILE.
    if (all ? (positional.size() < 2 || positional.size() > 3) : positional.size() != 3)
        return Cli::UsageError(ExtractCommand);
    unsigned jobs = 1;
    std::string why;
    if (!Cli::JobCount(parsed, jobs, why))
        return Cli::UsageError(ExtractCommand, why);

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    // An empty mask counts as none and selects "*". The archive's path goes along because the
    // workers need it to get their own archives.
    if (all)
        return ExtractAll(archive, positional[1], positional.size() > 2 && !positional[2].empty() ? positional[2] : "*",
                          jobs, positional[0], parsed);
    if (!ExtractOne(archive, positional[1], positional[2]))
        return Cli::Fail("cannot extract " + positional[1] + " to " + positional[2]);
    return 0;
}

} // namespace

const CliCommand_t ExtractCommand = {"extract", "write entries of an archive to files", Usage, Run};
