#pragma once
#include <functional>
#include <string>

class CVellumObject;

namespace Cli {

// Works through every listed entry of an archive that a mask matches, each
// into a file inside one folder: the entry's directories become folders
// below it, and a name that would leave it is refused and reported while the
// rest goes on. Shows a progress bar on a terminal and ends with a summary
// line on stdout; the exit code is 1 when any entry was refused or failed.
struct EntryBatch_t {
    const char* pastVerb;    // "extracted"
    const char* verb;        // "extract"
    const char* noun;        // "entries"
    std::string suffix;      // appended to each file name (".png"), or empty
    // Which of the entries the mask matches are taken; all without one.
    std::function<bool(const std::string& entry)> takes;
    // Makes the file for one entry; "" when it worked, else why it failed.
    std::function<std::string(const std::string& entry, const std::string& path)> make;
    // More for the summary line ("3 animations"), or none.
    std::function<std::string()> details;
};

int RunEntryBatch(CVellumObject& archive, const std::string& dir, const std::string& mask, const EntryBatch_t& batch);

} // namespace Cli
