#include "CliCommand.h"
#include "CliSupport.h"

#include "EntryBatch.h"
#include "VellumObject.h"

#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum extract ARCHIVE ENTRY OUTFILE\n"
    "       vellum extract ARCHIVE --all DIR [MASK]\n"
    "\n"
    "Writes one entry to OUTFILE, or every listed entry matching MASK (default\n"
    "\"*\") into DIR, recreating the archive's directories below DIR. Names that\n"
    "would leave DIR (absolute, \"..\", \"/\" inside a name) are refused and\n"
    "reported; the rest goes on. The archive itself is never changed.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

// Extracts one entry; a failure leaves no partial file behind.
bool ExtractOne(CVellumObject& archive, const std::string& entry, const std::string& path)
{
    return archive.ExtractFileReplacing(entry, path) == 0;
}

int ExtractAll(CVellumObject& archive, const std::string& dir, const std::string& mask)
{
    Cli::EntryBatch_t batch;
    batch.pastVerb = "extracted";
    batch.verb = "extract";
    batch.noun = "entries";
    batch.make = [&archive](const std::string& entry, const std::string& path) {
        return ExtractOne(archive, entry, path) ? std::string() : std::string("the entry cannot be read or written");
    };
    return Cli::RunEntryBatch(archive, dir, mask, batch);
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all"}, Cli::WithArchiveOptions({}));
    if (parsed.Help())
        return Cli::Help(ExtractCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ExtractCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    if (all ? (positional.size() < 2 || positional.size() > 3) : positional.size() != 3)
        return Cli::UsageError(ExtractCommand);

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    if (all)
        return ExtractAll(archive, positional[1], positional.size() > 2 && !positional[2].empty() ? positional[2] : "*");
    if (!ExtractOne(archive, positional[1], positional[2]))
        return Cli::Fail("cannot extract " + positional[1] + " to " + positional[2]);
    return 0;
}

} // namespace

const CliCommand_t ExtractCommand = {"extract", "write entries of an archive to files", Usage, Run};
