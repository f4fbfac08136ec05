#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "VellumObject.h"

#include <cstdio>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum list ARCHIVE [MASK]\n"
    "\n"
    "Lists the entries that the archive's (listfile) names and MASK matches\n"
    "(default \"*.*\"; \"*\" also lists names without a dot), in scan order:\n"
    "NAME<TAB>SIZE<TAB>COMPSIZE<TAB>0xFLAGS<TAB>0xLOCALE<TAB>BLOCKINDEX\n";

// Prints each scan report as one line; buffered, as a scan may report
// hundreds of thousands of entries.
class CListPrinter : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& r, int) override
    {
        std::printf("%s\t%u\t%u\t0x%X\t0x%X\t%u\n", r.name.c_str(), r.size, r.compressedSize, r.flags, r.locale,
                    r.blockIndex);
    }
};

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, {});
    if (parsed.Help())
        return Cli::Help(ListCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ListCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.empty() || positional.size() > 2)
        return Cli::UsageError(ListCommand);
    const std::string mask = positional.size() > 1 && !positional[1].empty() ? positional[1] : "*.*";

    CVellumObject archive;
    if (archive.Open(positional[0]) != 0)
        return Cli::Fail("cannot open archive " + positional[0]);
    CListPrinter printer;
    CArchScanAdapter adapter(&printer);
    archive.ScanFiles(&adapter, mask);   // nothing matched: nothing printed, still success
    std::fflush(stdout);
    return std::ferror(stdout) ? Cli::Fail("cannot write the listing") : 0;
}

} // namespace

const CliCommand_t ListCommand = {"list", "list the named entries of an archive", Usage, Run};
