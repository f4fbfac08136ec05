#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "VellumObject.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum list ARCHIVE [MASK]\n"
    "\n"
    "Lists the entries that the archive's (listfile) names and MASK matches\n"
    "(default \"*.*\"; \"*\" also lists names without a dot), in scan order:\n"
    "NAME<TAB>SIZE<TAB>COMPSIZE<TAB>0xFLAGS<TAB>0xLOCALE<TAB>BLOCKINDEX\n";

// Prints each scan report as one line. A scan may report hundreds of
// thousands of entries, so lines are formatted by hand into one buffer.
class CListPrinter : public CArchiveReceiver {
public:
    ~CListPrinter() override { Flush(); }

    void OnArchScanItem(const MPQData::TFileData& r, int) override
    {
        buffer += r.name;
        Number(r.size, 10, "\t");
        Number(r.compressedSize, 10, "\t");
        Number(r.flags, 16, "\t0x");
        Number(r.locale, 16, "\t0x");
        Number(r.blockIndex, 10, "\t");
        buffer += '\n';
        if (buffer.size() >= (1u << 16))
            Flush();
    }

    void Flush()
    {
        std::fwrite(buffer.data(), 1, buffer.size(), stdout);
        buffer.clear();
    }

private:
    // Unsigned decimal, or upper-case hexadecimal as "%X" writes it.
    void Number(uint32_t value, int base, const char* prefix)
    {
        buffer += prefix;
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof(digits), value, base).ptr;
        for (char* p = digits; p != end; ++p)
            buffer += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
    }

    std::string buffer;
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
    printer.Flush();
    std::fflush(stdout);
    return std::ferror(stdout) ? Cli::Fail("cannot write the listing") : 0;
}

} // namespace

const CliCommand_t ListCommand = {"list", "list the named entries of an archive", Usage, Run};
