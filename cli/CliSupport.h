#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"

class CModelObject;
class CVellumObject;

namespace Cli {

// Prints "vellum: MESSAGE" on stderr and returns 1.
int Fail(const std::string& message);
// Prints the command's usage (and an optional reason) on stderr and returns 2.
int UsageError(const CliCommand_t& command, const std::string& reason = std::string());
// Prints the command's usage on stdout and returns 0.
int Help(const CliCommand_t& command);

// Splits arguments into positionals, flags and options with values.
// Anything starting with "--" must be declared; "-" alone and everything
// after "--" are positionals.
class CArgs {
public:
    CArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
          const std::vector<std::string>& valueOptions);

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    bool Help() const { return help; }
    bool Flag(const std::string& name) const;
    std::vector<std::string> Values(const std::string& name) const;
    const std::vector<std::string>& Positionals() const { return positionals; }

private:
    std::vector<std::string> positionals;
    std::vector<std::string> setFlags;
    std::vector<std::pair<std::string, std::string>> values;
    std::string error;
    bool help = false;
};

// The value options of every command that opens an archive, added to its
// own: "--locale L" (a data folder's locale folder) and "--listfile FILE"
// (repeatable, outside list files naming entries).
std::vector<std::string> WithArchiveOptions(std::vector<std::string> valueOptions);
// Opens path, an archive or a data folder (its merged view), with those
// options; 0, or 1 after the error line.
int OpenArchive(CVellumObject& archive, const std::string& path, const CArgs& parsed);

// The archive a batch worker reads through: the one already open for the
// first worker, and for each other the same path opened anew with the same
// options (the archive library's handles are not shared between threads).
// Null, after the error line, when it cannot be opened.
std::shared_ptr<CVellumObject> WorkerArchive(CVellumObject& opened, size_t worker, const std::string& path,
                                             const CArgs& parsed);

// Readies models to read from archivePath, as every command that reads
// models does: a data folder opens into archive (with the archive options)
// and the models, their skins and textures come from its merged view;
// otherwise the model library searches the archives under dataDir itself
// (the named archive first), and archive is opened only with openArchive
// (for a batch's listing). 0, or 1 after the error line.
int PrepareModels(CModelObject& models, const std::string& dataDir, const std::string& archivePath,
                  bool openArchive, const CArgs& parsed, CVellumObject& archive);

// The batch commands' "--jobs N" (how many files are made at once): the
// number of processors when not given. False, with why, for anything but a
// whole number from 1 to 1024.
bool JobCount(const CArgs& parsed, unsigned& jobs, std::string& why);

// A progress bar on stderr, drawn only when stderr is a terminal: files done
// of all, and the bytes written so far.
class CProgress {
public:
    explicit CProgress(size_t total);
    ~CProgress();
    void Step(const std::string& label);
    void AddBytes(uint64_t count) { bytes += count; }
    void Finish();

private:
    size_t total;
    size_t done = 0;
    uint64_t bytes = 0;
    bool terminal;
    bool finished = false;
    int lastPercent = -1;
};

// A local path (UTF-8 bytes) as the wide string the model library takes;
// false when the bytes are not UTF-8.
bool WideFromUTF8(const std::string& path, std::wstring& wide);

} // namespace Cli
