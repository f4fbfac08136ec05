#include "CliCommand.h"
#include "CliSupport.h"

#include "MountFilesystem.h"
#include "VellumObject.h"

#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum mount ARCHIVE MOUNTPOINT [--listfile FILE]...\n"
    "       vellum mount DIR MOUNTPOINT [--locale L] [--listfile FILE]...\n"
    "\n"
    "Shows the named entries of ARCHIVE (or the merged view of the data folder\n"
    "DIR) as read-only files in folders below MOUNTPOINT, an empty folder:\n"
    "\"\\\" in a name becomes \"/\", and folders whose names differ only in case\n"
    "are one. Files are read as other programs ask for their bytes, not\n"
    "extracted first. Stays in the foreground until 'fusermount3 -u\n"
    "MOUNTPOINT' (or an interrupt) unmounts it. An entry whose data cannot be\n"
    "read gives its reader an I/O error and a line on stderr. Needs FUSE 3\n"
    "(/dev/fuse and fusermount3).\n";

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, Cli::WithArchiveOptions({}));
    if (parsed.Help())
        return Cli::Help(MountCommand);
    if (!parsed.Ok())
        return Cli::UsageError(MountCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 2)
        return Cli::UsageError(MountCommand);

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    CMountFilesystem filesystem(archive, [](const std::string& line) { std::cerr << "vellum: " << line << std::endl; });
    filesystem.Build();
    std::string error;
    if (filesystem.Run(positional[1], error) != 0)
        return Cli::Fail(error);
    return 0;
}

} // namespace

const CliCommand_t MountCommand = {"mount", "show an archive's entries as a read-only folder", Usage, Run};
