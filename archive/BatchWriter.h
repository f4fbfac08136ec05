#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CVellumObject;

// Writes archive entries into files inside one folder: each entry's
// directories become folders below it, and a name that would leave the
// folder is refused while the rest goes on. The command line's batch
// commands and the window's "Export Folder..." share it.
class CBatchWriter {
public:
    struct Summary_t {
        size_t total = 0;
        size_t written = 0;
        std::vector<std::string> refused;                           // names that would leave the folder
        std::vector<std::pair<std::string, std::string>> failed;   // name, why
        bool cancelled = false;                                     // stopped before the end
    };

    // Told of each entry before it is made; false stops the batch.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual bool OnEntry(size_t index, size_t total, const std::string& name) { return true; }
        virtual void OnRefused(const std::string& name) {}
        virtual void OnFailed(const std::string& name, const std::string& why) {}
    };

    // Makes the file for one entry: "" when it worked, else why it failed.
    using Make_t = std::function<std::string(const std::string& entry, const std::string& path)>;

    // The names a scan of the archive with the mask lists, in its order.
    static std::vector<std::string> ListedNames(CVellumObject& archive, const std::string& mask);

    // False, changing nothing, when the folder cannot be made. suffix is
    // appended to each file name (".png"), or empty.
    static bool Run(const std::vector<std::string>& names, const std::string& dir, const std::string& suffix,
                    const Make_t& make, Observer* observer, Summary_t& summary);
};
