#include "CliCommand.h"
#include "CliSupport.h"

#include "DbdLibrary.h"
#include "GridStreamWriter.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "PathGuard.h"
#include "ProgramFolders.h"
#include "RecordingPrompt.h"
#include "TableFile.h"
#include "VellumObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

const char* const Usage =
    "usage: vellum table PATH [OPTIONS]\n"
    "       vellum table ARCHIVE ENTRY [OPTIONS]\n"
    "\n"
    "Prints a DBC table (suffix .dbc) or WDB cache file (.wdb), walked as the\n"
    "viewer walks it, as the text \"Grid Save ...\" writes for its grid: a line\n"
    "of column titles, then one line per row; cells separated by \",\", every\n"
    "line ended by \";\". With ARCHIVE ENTRY the table is read from the archive.\n"
    "\n"
    "Field definitions: DBCFields.xml and WDBFields.xml, each from the working\n"
    "directory when present there, else from $XDG_CONFIG_HOME/vellum (default\n"
    "~/.config/vellum), then each --defs file in order (a later definition\n"
    "of a table replaces an earlier one). A DBC table no XML definition names\n"
    "takes its layout from --dbd DIR (a folder of WoWDBDefs .dbd files): the one\n"
    "for --build, else the newest whose size fits the file and whose string\n"
    "columns point at strings; where none exists, one inferred from the records\n"
    "(titles ending in \"?\"). A table whose build has no layout, or a layout\n"
    "of another record size, is refused (exit 1, the sizes and the builds\n"
    "whose layouts fit on stderr) unless --force-layout is given. A .dbd that\n"
    "does not read is named with its line on stderr and the exit code is 1.\n"
    "\n"
    "  --defs XML       load another field-definition file\n"
    "  --dbd DIR        lay out DBC tables from the .dbd files in DIR\n"
    "  --build BUILD    the client build of the tables, e.g. 3.3.5.12340 (with --dbd)\n"
    "  --force-layout   show the layout of --build even where it does not fit\n"
    "  --csv            write RFC 4180 CSV (quoted where needed, CR LF line ends)\n"
    "  --json           write a JSON array of objects keyed by column title\n"
    "  --sql TABLE      write SQL for sqlite3: CREATE TABLE TABLE and its INSERTs\n"
    "\n"
    "Where the viewer shows a message instead of a grid, the message goes to\n"
    "stderr and the exit code is 1. A damaged table (shorter than its header\n"
    "says, string offsets outside its string block, a cache file cut short) is\n"
    "printed as far as it can be read; what is wrong goes to stderr and the\n"
    "exit code is 1. Invalid UTF-8 in the CSV, JSON and SQL forms is replaced\n"
    "by U+FFFD and counted on stderr.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

bool IsFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--csv", "--json", "--force-layout"},
                      Cli::WithArchiveOptions({"--defs", "--dbd", "--build", "--sql"}));
    if (parsed.Help())
        return Cli::Help(TableCommand);
    if (!parsed.Ok())
        return Cli::UsageError(TableCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.empty() || positional.size() > 2)
        return Cli::UsageError(TableCommand);

    const std::vector<std::string> sqlTables = parsed.Values("--sql");
    const int formats = int(parsed.Flag("--csv")) + int(parsed.Flag("--json")) + int(sqlTables.size());
    if (formats > 1)
        return Cli::UsageError(TableCommand, "choose one of --csv, --json and --sql");
    if (!sqlTables.empty() && sqlTables.back().empty())
        return Cli::UsageError(TableCommand, "--sql needs a table name");
    GridText::Format format = GridText::Format::Saved;
    if (parsed.Flag("--csv"))
        format = GridText::Format::Csv;
    else if (parsed.Flag("--json"))
        format = GridText::Format::Json;
    else if (!sqlTables.empty())
        format = GridText::Format::Sql;

    const std::vector<std::string> dbdFolders = parsed.Values("--dbd");
    const std::vector<std::string> builds = parsed.Values("--build");
    if (dbdFolders.size() > 1 || builds.size() > 1)
        return Cli::UsageError(TableCommand, "--dbd and --build are given once");
    LayoutSource_t layouts;
    layouts.force = parsed.Flag("--force-layout");
    if (!builds.empty()) {
        if (dbdFolders.empty())
            return Cli::UsageError(TableCommand, "--build needs --dbd");
        if (!layouts.build.Parse(builds.back()))
            return Cli::UsageError(TableCommand, "not a client build: " + builds.back() + " (e.g. 3.3.5.12340)");
    }
    CDbdLibrary dbd;
    if (!dbdFolders.empty()) {
        std::string error;
        if (dbd.SetFolder(dbdFolders.back(), error) != 0)
            return Cli::Fail(error);
        layouts.dbd = &dbd;
    }
    const bool fromArchive = positional.size() == 2;
    const std::string& name = positional.back();
    const TableFile::Kind kind = TableFile::KindOfName(name);
    if (kind == TableFile::TF_NONE)
        return Cli::Fail("not a DBC table or WDB cache file (.dbc, .wdb): " + name);

    CMPQDBCFieldManager fields;
    const CProgramFolders folders;
    for (const char* standard : {CProgramFolders::DBCFieldFile, CProgramFolders::WDBFieldFile}) {
        const std::string path = folders.FindDefinitionFile(standard);
        if (!path.empty())
            fields.Load(path, false);
    }
    for (const std::string& defs : parsed.Values("--defs"))
        if (fields.Load(defs, false) != 0)
            return Cli::Fail("Load DBC configuration file failed. (" + defs + ")");

    const char* const parseFailed = kind == TableFile::TF_DBC ? "Parse DBC file failed." : "Parse WDB file failed.";
    // An entry is read into memory: nothing is written for it.
    const std::string& localPath = name;
    std::vector<unsigned char> entryBytes;
    if (fromArchive) {
        const std::string plain = PathGuard::PlainName(name);
        if (!PathGuard::IsSafeFileName(plain))
            return Cli::Fail("refused " + name + ": not a usable file name");
        CVellumObject archive;
        if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
            return failed;
        if (archive.ReadWhole(name, entryBytes, UINT32_MAX) != 0)
            return Cli::Fail("Extract data failed.");
    } else if (!IsFile(localPath)) {
        struct stat info;
        if (::stat(localPath.c_str(), &info) != 0 && errno == ENOENT)
            return Cli::Fail("No such file: " + localPath);
        return Cli::Fail(parseFailed);
    }

    std::ios::sync_with_stdio(false);
    // The viewer's first message box becomes the command's one line on stderr.
    CRecordingPrompt prompt;
    CGridStreamWriter writer(std::cout, format, sqlTables.empty() ? std::string() : sqlTables.back());
    const int result = fromArchive ? TableFile::ShowBytes(kind, name, std::move(entryBytes), fields, &writer, &writer,
                                                          &prompt, &layouts)
                                   : TableFile::Show(kind, localPath, false, fields, &writer, &writer, &prompt, &layouts);
    const bool written = writer.Finish();
    if (!writer.LayoutNote().empty())
        std::cerr << "vellum: " << writer.LayoutNote() << "\n";
    if (writer.Replaced() > 0)
        std::cerr << "vellum: " << CGridExport::ReplacedNote(writer.Replaced()) << "\n";
    // What is wrong with a table shown anyway.
    for (const std::string& status : prompt.statuses)
        if (writer.LayoutNote().compare(0, status.size(), status) != 0)   // said already
            std::cerr << "vellum: " << status << "\n";
    if (result != 0)
        return Cli::Fail(parseFailed);
    if (!prompt.messages.empty())
        return Cli::Fail(prompt.FirstMessage());
    if (!written)
        return Cli::Fail("cannot write the table");
    return prompt.statuses.empty() ? 0 : 1;
}

} // namespace

const CliCommand_t TableCommand = {"table", "print a DBC or WDB table as \"Grid Save ...\" text, CSV, JSON or SQL",
                                   Usage, Run};
