#include "CliCommand.h"
#include "CliSupport.h"

#include "VellumObject.h"

#include <cstdio>

namespace {

const char* const Usage =
    "usage: vellum which DIR NAME [--locale L] [--listfile FILE]...\n"
    "\n"
    "Prints each archive of the data folder DIR that holds the entry NAME, in\n"
    "load order (the last one's version is the one read), one per line:\n"
    "ARCHIVE<TAB>SIZE<TAB>0xFLAGS\n"
    "ARCHIVE is relative to DIR; SIZE is \"deleted\" for a deletion marker.\n"
    "NAME compares without regard to case, \"/\" as \"\\\". DIR may also be a\n"
    "single archive.\n";

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, Cli::WithArchiveOptions({}));
    if (parsed.Help())
        return Cli::Help(WhichCommand);
    if (!parsed.Ok())
        return Cli::UsageError(WhichCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 2 || positional[1].empty())
        return Cli::UsageError(WhichCommand);

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    const std::vector<CVellumObject::Holding_t> holders = archive.Holders(positional[1]);
    if (holders.empty())
        return Cli::Fail("no archive of " + positional[0] + " holds " + positional[1]);
    for (const CVellumObject::Holding_t& holder : holders) {
        const std::string size = holder.deleted ? std::string("deleted") : std::to_string(holder.size);
        std::printf("%s\t%s\t0x%X\n", holder.archive.c_str(), size.c_str(), holder.flags);
    }
    std::fflush(stdout);
    return std::ferror(stdout) ? Cli::Fail("cannot write the list") : 0;
}

} // namespace

const CliCommand_t WhichCommand = {"which", "show which archives of a data folder hold an entry", Usage, Run};
