#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CVellumObject;

// Writes archive entries into files inside one folder: each entry's
// directories become folders below it, and a name that would leave the
// folder is refused while the rest goes on. The command line's batch
// commands and the window's "Export Folder..." share it.
//
// Several workers may make files at once; each file is made under a
// temporary folder and moved into place, in the names' order, only when it
// is complete, so a cancelled or interrupted batch leaves no partial file
// and the same files as one worker would have written.
class CBatchWriter {
public:
    struct Summary_t {
        size_t total = 0;
        size_t written = 0;
        uint64_t bytes = 0;                                         // in the files written
        std::vector<std::string> refused;                           // names that would leave the folder
        std::vector<std::pair<std::string, std::string>> failed;   // name, why
        bool cancelled = false;                                     // stopped before the end
    };

    // Told of each entry, in the names' order and on the thread that runs the
    // batch, before its file is moved into place; false stops the batch.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual bool OnEntry(size_t index, size_t total, const std::string& name) { return true; }
        virtual void OnRefused(const std::string& name) {}
        virtual void OnFailed(const std::string& name, const std::string& why) {}
        // After an entry's files are in place: how many bytes they hold.
        virtual void OnWritten(size_t index, uint64_t bytes) {}
    };

    // Makes the file for one entry: "" when it worked, else why it failed.
    // It may write more files beside path (a model's textures).
    using Make_t = std::function<std::string(const std::string& entry, const std::string& path)>;
    // The maker of one worker (0 to jobs - 1), asked for on the thread that
    // will use it, so each worker may hold its own archive handle or drawing
    // context; released on that thread once every worker has stopped making.
    using MakerFor_t = std::function<Make_t(size_t worker)>;

    // The number of processors, at least 1.
    static unsigned DefaultJobs();

    // The names a scan of the archive with the mask lists, in its order.
    static std::vector<std::string> ListedNames(CVellumObject& archive, const std::string& mask);

    // False, changing nothing, when the folder cannot be made. suffix is
    // appended to each file name (".png"), or empty.
    static bool Run(const std::vector<std::string>& names, const std::string& dir, const std::string& suffix,
                    const Make_t& make, Observer* observer, Summary_t& summary);
    // As Run, with jobs workers at once: with more than one, each on a thread
    // of its own while the calling thread moves the files into place.
    static bool Run(const std::vector<std::string>& names, const std::string& dir, const std::string& suffix,
                    const MakerFor_t& makerFor, unsigned jobs, Observer* observer, Summary_t& summary);
};
