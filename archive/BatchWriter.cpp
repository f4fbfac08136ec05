#include "BatchWriter.h"

#include <filesystem>

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "LocalFolder.h"
#include "PathGuard.h"
#include "VellumObject.h"

namespace {

class CNameCollector : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    std::vector<std::string> names;
};

} // namespace

std::vector<std::string> CBatchWriter::ListedNames(CVellumObject& archive, const std::string& mask)
{
    CNameCollector collector;
    CArchScanAdapter adapter(&collector);
    archive.ScanFiles(&adapter, mask);
    return std::move(collector.names);
}

bool CBatchWriter::Run(const std::vector<std::string>& names, const std::string& dir, const std::string& suffix,
                      const Make_t& make, Observer* observer, Summary_t& summary)
{
    summary = Summary_t();
    summary.total = names.size();
    if (!LocalFolder::Make(dir))
        return false;
    Observer silent;
    Observer& told = observer ? *observer : silent;
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        if (!told.OnEntry(index, names.size(), name)) {
            summary.cancelled = true;
            break;
        }
        std::string relative;
        if (!PathGuard::EntryToRelativePath(name, relative)) {
            summary.refused.push_back(name);
            told.OnRefused(name);
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(dir) / (relative + suffix);
        std::string why;
        if (!LocalFolder::Make(target.parent_path().string()))
            why = "cannot create the directory for it";
        else
            why = make(name, target.string());
        if (!why.empty()) {
            summary.failed.emplace_back(name, why);
            told.OnFailed(name, why);
            continue;
        }
        ++summary.written;
    }
    return true;
}
