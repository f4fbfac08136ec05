#include "EntryBatch.h"

#include "LocalFolder.h"

#include "BatchWriter.h"
#include "CliSupport.h"

#include <algorithm>
#include <iostream>

namespace Cli {

namespace {

// The progress bar on a terminal, and a line on stderr for each entry left out.
class CPrintingObserver : public CBatchWriter::Observer {
public:
    CPrintingObserver(size_t total, const std::string& dir, const char* verb) : progress(total), dir(dir), verb(verb) {}
    bool OnEntry(size_t, size_t, const std::string& name) override
    {
        progress.Step(name);
        return true;
    }
    void OnRefused(const std::string& name) override
    {
        std::cerr << "\nvellum: refused " << name << ": the name would leave " << dir << '\n';
    }
    void OnFailed(const std::string& name, const std::string& why) override
    {
        std::cerr << "\nvellum: cannot " << verb << ' ' << name << ": " << why << '\n';
    }
    CProgress progress;

private:
    const std::string& dir;
    const char* verb;
};

} // namespace

int RunEntryBatch(CVellumObject& archive, const std::string& dir, const std::string& mask, const EntryBatch_t& batch)
{
    if (!LocalFolder::Make(dir))
        return Fail("cannot create directory " + dir);
    std::vector<std::string> names = CBatchWriter::ListedNames(archive, mask);
    if (batch.takes)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const std::string& name) { return !batch.takes(name); }),
                    names.end());
    CPrintingObserver observer(names.size(), dir, batch.verb);
    CBatchWriter::Summary_t summary;
    if (!CBatchWriter::Run(names, dir, batch.suffix, batch.make, &observer, summary))
        return Fail("cannot create directory " + dir);
    observer.progress.Finish();
    std::cout << batch.pastVerb << ' ' << summary.written << " of " << summary.total << ' ' << batch.noun << " into "
              << dir;
    if (!summary.refused.empty())
        std::cout << ", " << summary.refused.size() << " refused";
    if (!summary.failed.empty())
        std::cout << ", " << summary.failed.size() << " failed";
    if (batch.details)
        std::cout << "; " << batch.details();
    std::cout << '\n';
    const bool complete = summary.refused.empty() && summary.failed.empty();
    return complete ? 0 : Fail(std::string("some ") + batch.noun + " were not " + batch.pastVerb);
}

} // namespace Cli
