/*
 * Runs the list subcommand, which prints the entries of an archive or data folder as tab-separated
 * lines. Run opens the archive and starts a scan; the adapter passes each report to CListPrinter,
 * which appends a line to its buffer and writes the buffer to stdout when the next line might not
 * fit. Write errors are not checked along the way but read from stdout's error flag at the end, so
 * the last flush has to come before that check.
 */
#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "VellumObject.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const Usage =
    "usage: vellum list ARCHIVE [MASK] [--listfile FILE]...\n"
    "       vellum list DIR [MASK] [--locale L] [--listfile FILE]...\n"
    "\n"
    "Lists the entries that the archive's (listfile) names and MASK matches\n"
    "(default \"*.*\"; \"*\" also lists names without a dot), in scan order:\n"
    "NAME<TAB>SIZE<TAB>COMPSIZE<TAB>0xFLAGS<TAB>0xLOCALE<TAB>BLOCKINDEX\n"
    "With a data folder DIR, lists the merged view of its archives in load\n"
    "order (a later archive's entry replaces an earlier one's, a deletion\n"
    "marker hides it), sorted by name without regard to case, with the\n"
    "archive of each entry (relative to DIR) as a seventh column. The locale\n"
    "folder is L, or the first of them. --listfile adds names from an outside\n"
    "list file (one name a line); it may be given more than once.\n";

// Prints each scan report as one line. A scan may report hundreds of
// thousands of entries, so lines are formatted by hand into one buffer.
class CListPrinter : public CArchiveReceiver {
public:
    // The vector is resized, not just reserved, because lines are written straight into its
    // elements and used marks how far they are filled.
    explicit CListPrinter(std::vector<std::string> archives) : archives(std::move(archives))
    {
        buffer.resize(BufferSize);
    }
    // Writes what is still buffered if the owner did not flush; after an explicit Flush it writes
    // nothing more.
    ~CListPrinter() override { Flush(); }

    void OnArchScanItem(const MPQData::TFileData& r, int) override
    {
        // Room for the name, six fields of at most 13 characters each and
        // the archive.
        const std::string* archive = r.archive < archives.size() ? &archives[r.archive] : nullptr;
        // The five numbers need at most 11 characters each: a tab and ten digits, or "\t0x" and
        // eight hexadecimal digits. With the archive's tab and the newline that makes 57, well
        // within the 96 allowed.
        const size_t room = r.name.size() + 96 + (archive ? archive->size() : 0);
        // Flushing first sets used to 0, so the line then needs only its own room. The buffer
        // grows just for a line longer than the whole of it, and keeps that size.
        if (used + room > buffer.size()) {
            Flush();
            if (room > buffer.size())
                buffer.resize(room);
        }
        // Taken after the possible resize, which may move the storage and leave an earlier pointer
        // dangling.
        char* out = buffer.data() + used;
        std::memcpy(out, r.name.data(), r.name.size());
        out += r.name.size();
        out = Number(out, r.size, 10, "\t", 1);
        out = Number(out, r.compressedSize, 10, "\t", 1);
        out = Number(out, r.flags, 16, "\t0x", 3);
        out = Number(out, r.locale, 16, "\t0x", 3);
        out = Number(out, r.blockIndex, 10, "\t", 1);
        if (archive) {
            *out++ = '\t';
            std::memcpy(out, archive->data(), archive->size());
            out += archive->size();
        }
        *out++ = '\n';
        used = static_cast<size_t>(out - buffer.data());
    }

    void Flush()
    {
        std::fwrite(buffer.data(), 1, used, stdout);
        used = 0;
    }

private:
    static const size_t BufferSize = 1 << 16;

    // Unsigned decimal, or upper-case hexadecimal as "%X" writes it.
    static char* Number(char* out, uint32_t value, int base, const char* prefix, size_t prefixLength)
    {
        std::memcpy(out, prefix, prefixLength);
        out += prefixLength;
        // Ten characters are enough for the largest value, 4294967295, so to_chars cannot run out
        // of room. It writes no terminator; the returned end is where the next field begins.
        char* end = std::to_chars(out, out + 10, value, base).ptr;
        // to_chars writes hexadecimal letters in lower case, so 0x1af arrives as "1af" and leaves
        // as "1AF"; digits sort below 'a' and are not touched.
        if (base == 16)
            for (char* p = out; p != end; ++p)
                if (*p >= 'a')
                    *p = static_cast<char>(*p - 'a' + 'A');
        return end;
    }

    std::vector<std::string> archives;   // a data folder's, by place in load order
    std::vector<char> buffer;
    size_t used = 0;
};

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, Cli::WithArchiveOptions({}));
    if (parsed.Help())
        return Cli::Help(ListCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ListCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.empty() || positional.size() > 2)
        return Cli::UsageError(ListCommand);
    const std::string mask = positional.size() > 1 && !positional[1].empty() ? positional[1] : "*.*";

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    // The labels are indexed by each report's archive number; a number with no label gives a line
    // without the seventh column.
    CListPrinter printer(archive.ArchiveLabels());
    CArchScanAdapter adapter(&printer);
    archive.ScanFiles(&adapter, mask);   // nothing matched: nothing printed, still success
    // The order matters: the printer's buffer goes to stdio, stdio's to the system, and only then
    // does ferror show a failure such as a full disk in the last part.
    printer.Flush();
    std::fflush(stdout);
    return std::ferror(stdout) ? Cli::Fail("cannot write the listing") : 0;
}

} // namespace

const CliCommand_t ListCommand = {"list", "list the named entries of an archive", Usage, Run};
