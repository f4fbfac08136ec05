#pragma once
#include <functional>
#include <memory>
#include <string>

#include "EntryNotes.h"

class CVellumObject;

namespace Cli {

// Works through every listed entry of an archive that a mask matches, each
// into a file inside one folder: the entry's directories become folders
// below it, and a name that would leave it is refused and reported while the
// rest goes on. Shows a progress bar on a terminal and ends with a summary
// line on stdout; the exit code is 1 when any entry was refused or failed.
// Several files are made at once (jobs); each appears only when complete, in
// the same order and with the same messages as with one job, and Ctrl-C
// leaves no partial file behind.
struct EntryBatch_t {
    using Make_t = std::function<std::string(const std::string& entry, const std::string& path)>;

    const char* pastVerb;    // "extracted"
    const char* verb;        // "extract"
    const char* noun;        // "entries"
    std::string suffix;      // appended to each file name (".png"), or empty
    // Which of the entries the mask matches are taken; all without one.
    std::function<bool(const std::string& entry)> takes;
    unsigned jobs = 1;       // files made at once
    // Makes the file for one entry; "" when it worked, else why it failed.
    Make_t make;
    // Or, with more than one job: the maker of one worker (0 to jobs - 1),
    // asked for on the worker's own thread, for makers that hold an archive
    // handle or a drawing context of their own.
    std::function<Make_t(size_t worker)> makerFor;
    // Where makers leave the lines they say about an entry (on stderr, before
    // the entry's own failure line, if any).
    std::shared_ptr<CEntryNotes> notes = std::make_shared<CEntryNotes>();
    // More for the summary line ("3 animations"), or none.
    std::function<std::string()> details;
};

int RunEntryBatch(CVellumObject& archive, const std::string& dir, const std::string& mask, const EntryBatch_t& batch);

} // namespace Cli
