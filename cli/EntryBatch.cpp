#include "EntryBatch.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "CliSupport.h"
#include "PathGuard.h"
#include "VellumObject.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace Cli {

namespace {

class CNameCollector : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    std::vector<std::string> names;
};

} // namespace

int RunEntryBatch(CVellumObject& archive, const std::string& dir, const std::string& mask, const EntryBatch_t& batch)
{
    if (!MakeDirectories(dir))
        return Fail("cannot create directory " + dir);
    CNameCollector collector;
    CArchScanAdapter adapter(&collector);
    archive.ScanFiles(&adapter, mask);

    size_t done = 0, refused = 0, failed = 0;
    CProgress progress(collector.names.size());
    for (const std::string& name : collector.names) {
        progress.Step(name);
        std::string relative;
        if (!PathGuard::EntryToRelativePath(name, relative)) {
            ++refused;
            std::cerr << "\nvellum: refused " << name << ": the name would leave " << dir << '\n';
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(dir) / (relative + batch.suffix);
        if (!MakeDirectories(target.parent_path().string())) {
            ++failed;
            std::cerr << "\nvellum: cannot create the directory for " << name << '\n';
            continue;
        }
        const std::string why = batch.make(name, target.string());
        if (!why.empty()) {
            ++failed;
            std::cerr << "\nvellum: cannot " << batch.verb << ' ' << name << ": " << why << '\n';
            continue;
        }
        ++done;
    }
    progress.Finish();
    std::cout << batch.pastVerb << ' ' << done << " of " << collector.names.size() << ' ' << batch.noun << " into "
              << dir;
    if (refused)
        std::cout << ", " << refused << " refused";
    if (failed)
        std::cout << ", " << failed << " failed";
    if (batch.details)
        std::cout << "; " << batch.details();
    std::cout << '\n';
    return (refused || failed) ? Fail(std::string("some ") + batch.noun + " were not " + batch.pastVerb) : 0;
}

} // namespace Cli
