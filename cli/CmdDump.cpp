#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchiveReceiver.h"
#include "DumpSink.h"
#include "FileReadAdapter.h"
#include "MPQDataObject.h"
#include "VellumObject.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

const char* const Usage =
    "usage: vellum dump ARCHIVE ENTRY\n"
    "       vellum dump --file PATH\n"
    "\n"
    "Prints the hexadecimal dump of an archive entry, or of any file on disk,\n"
    "exactly as the \"Data Dump\" page shows it: 16 bytes a line, the offset,\n"
    "the values and the characters (0x20 to 0x7F, others as \".\"). The last\n"
    "line has no line end when the size is not a multiple of 16.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

// Writes the dump text to stdout as it comes.
class CStdoutDumpSink : public CDumpSink {
public:
    void BeginDump(const std::string&) override {}
    void AppendDump(const std::string& text) override
    {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            failed = true;
    }
    void EndDump() override {}
    bool failed = false;
};

// The read traversal's chunks go to the dump writer, as in the main window.
class CDumpReceiver : public CArchiveReceiver {
public:
    explicit CDumpReceiver(CMPQDataObject& writer) : writer(writer) {}
    void OnFileReadBegin(const std::string& name) override { writer.Begin(name); }
    void OnFileReadData(const unsigned char* bytes, int length) override { writer.Append(bytes, length); }
    void OnFileReadEnd() override { writer.End(); }

private:
    CMPQDataObject& writer;
};

int DumpDiskFile(const std::string& path, CFileReadAdapter& adapter)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return Cli::Fail("Open file failed.");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return Cli::Fail("Open file failed.");
    adapter.OnBegin(path);
    unsigned char block[CVellumObject::ReadChunkSize];
    size_t read;
    while ((read = std::fread(block, 1, sizeof(block), file)) > 0)
        adapter.OnData(block, static_cast<int>(read));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    adapter.OnEnd();
    return failed ? Cli::Fail("cannot read " + path) : 0;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, Cli::WithArchiveOptions({"--file"}));
    if (parsed.Help())
        return Cli::Help(DumpCommand);
    if (!parsed.Ok())
        return Cli::UsageError(DumpCommand, parsed.Error());
    const std::vector<std::string> files = parsed.Values("--file");
    const auto& positional = parsed.Positionals();
    if (files.size() > 1 || (files.size() == 1 ? !positional.empty() : positional.size() != 2))
        return Cli::UsageError(DumpCommand);

    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof(outBuffer));
    CStdoutDumpSink sink;
    CMPQDataObject writer;
    writer.SetPanel(&sink);
    CDumpReceiver receiver(writer);
    CFileReadAdapter adapter(&receiver);

    int result = 0;
    if (files.size() == 1) {
        result = DumpDiskFile(files[0], adapter);
    } else {
        CVellumObject archive;
        if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
            return failed;
        if (archive.ReadFile(&adapter, positional[1]) != 0)
            return Cli::Fail("cannot read " + positional[1] + " from the archive");
    }
    if (std::fflush(stdout) != 0 || sink.failed)
        return result != 0 ? result : Cli::Fail("cannot write the dump");
    return result;
}

} // namespace

const CliCommand_t DumpCommand = {"dump", "print the hex dump of an entry or a disk file", Usage, Run};
