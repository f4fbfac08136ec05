#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "PathGuard.h"
#include "VellumObject.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum extract ARCHIVE ENTRY OUTFILE\n"
    "       vellum extract ARCHIVE --all DIR [MASK]\n"
    "\n"
    "Writes one entry to OUTFILE, or every listed entry matching MASK (default\n"
    "\"*\") into DIR, recreating the archive's directories below DIR. Names that\n"
    "would leave DIR (absolute, \"..\", \"/\" inside a name) are refused and\n"
    "reported; the rest goes on. The archive itself is never changed.\n";

class CNameCollector : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    std::vector<std::string> names;
};

// Extracts one entry; a failure leaves no partial file behind.
bool ExtractOne(CVellumObject& archive, const std::string& entry, const std::string& path)
{
    return archive.ExtractFileReplacing(entry, path) == 0;
}

int ExtractAll(CVellumObject& archive, const std::string& dir, const std::string& mask)
{
    if (!Cli::MakeDirectories(dir))
        return Cli::Fail("cannot create directory " + dir);
    CNameCollector collector;
    CArchScanAdapter adapter(&collector);
    archive.ScanFiles(&adapter, mask);

    size_t extracted = 0, refused = 0, failed = 0;
    Cli::CProgress progress(collector.names.size());
    for (const std::string& name : collector.names) {
        progress.Step(name);
        std::string relative;
        if (!PathGuard::EntryToRelativePath(name, relative)) {
            ++refused;
            std::cerr << "\nvellum: refused " << name << ": the name would leave " << dir << '\n';
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(dir) / relative;
        if (!Cli::MakeDirectories(target.parent_path().string()) || !ExtractOne(archive, name, target.string())) {
            ++failed;
            std::cerr << "\nvellum: cannot extract " << name << '\n';
            continue;
        }
        ++extracted;
    }
    progress.Finish();
    std::cout << "extracted " << extracted << " of " << collector.names.size() << " entries into " << dir;
    if (refused)
        std::cout << ", " << refused << " refused";
    if (failed)
        std::cout << ", " << failed << " failed";
    std::cout << '\n';
    return (refused || failed) ? Cli::Fail("some entries were not extracted") : 0;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all"}, {});
    if (parsed.Help())
        return Cli::Help(ExtractCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ExtractCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    if (all ? (positional.size() < 2 || positional.size() > 3) : positional.size() != 3)
        return Cli::UsageError(ExtractCommand);

    CVellumObject archive;
    if (archive.Open(positional[0]) != 0)
        return Cli::Fail("cannot open archive " + positional[0]);
    if (all)
        return ExtractAll(archive, positional[1], positional.size() > 2 && !positional[2].empty() ? positional[2] : "*");
    if (!ExtractOne(archive, positional[1], positional[2]))
        return Cli::Fail("cannot extract " + positional[1] + " to " + positional[2]);
    return 0;
}

} // namespace

const CliCommand_t ExtractCommand = {"extract", "write entries of an archive to files", Usage, Run};
