#include "BatchWriter.h"

#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "LocalFolder.h"
#include "PathGuard.h"
#include "VellumObject.h"

namespace {

namespace fs = std::filesystem;

class CNameCollector : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    std::vector<std::string> names;
};

// A hidden folder inside the target folder, so that finished files move into
// place by a rename; removed with whatever is left in it.
class CStagingFolder {
public:
    explicit CStagingFolder(const std::string& dir)
    {
        std::string pattern = (fs::path(dir) / ".vellum-batch-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr)
            path = buffer.data();
    }
    ~CStagingFolder()
    {
        std::error_code code;
        if (!path.empty())
            fs::remove_all(path, code);
    }
    CStagingFolder(const CStagingFolder&) = delete;
    CStagingFolder& operator=(const CStagingFolder&) = delete;

    bool Ok() const { return !path.empty(); }
    fs::path ItemFolder(size_t index) const { return path / std::to_string(index); }

private:
    fs::path path;
};

enum class Outcome { Pending, Refused, Failed, Made };

struct Item_t {
    Outcome outcome = Outcome::Pending;
    std::string relative;   // the file's path below the target folder
    std::string why;        // when it failed
};

// Makes one entry's files in a staging folder of its own.
Item_t MakeItem(const std::string& name, const std::string& suffix, const fs::path& itemFolder,
                const CBatchWriter::Make_t& make)
{
    Item_t item;
    if (!PathGuard::EntryToRelativePath(name, item.relative)) {
        item.outcome = Outcome::Refused;
        return item;
    }
    item.relative += suffix;
    std::error_code code;
    if (!fs::create_directory(itemFolder, code)) {
        item.outcome = Outcome::Failed;
        item.why = "cannot create a temporary folder for it";
        return item;
    }
    item.why = make(name, (itemFolder / fs::path(item.relative).filename()).string());
    item.outcome = item.why.empty() ? Outcome::Made : Outcome::Failed;
    if (!item.why.empty())
        fs::remove_all(itemFolder, code);
    return item;
}

// Moves an entry's finished files from its staging folder beside target, the
// named file last so it appears only with its companions; "" or why not.
std::string MoveIntoPlace(const fs::path& itemFolder, const fs::path& target, uint64_t& bytes)
{
    bytes = 0;
    const fs::path place = target.parent_path();
    if (!LocalFolder::Make(place.string()))
        return "cannot create the directory for it";
    std::error_code code;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(itemFolder, code), end; !code && it != end; it.increment(code))
        if (it->is_regular_file(code))
            files.push_back(fs::relative(it->path(), itemFolder, code));
    if (code)
        return "cannot read its temporary folder";
    const fs::path named = target.filename();
    std::stable_partition(files.begin(), files.end(), [&named](const fs::path& file) { return file != named; });
    for (const fs::path& file : files) {
        const fs::path to = place / file;
        if (file.has_parent_path() && !LocalFolder::Make(to.parent_path().string()))
            return "cannot create the directory for " + file.string();
        const uintmax_t size = fs::file_size(itemFolder / file, code);
        fs::rename(itemFolder / file, to, code);
        if (code)
            return "cannot move it into place: " + code.message();
        bytes += size;
    }
    fs::remove_all(itemFolder, code);
    return std::string();
}

// Reports one made entry and moves its files into place.
void Finish(const std::vector<std::string>& names, size_t index, const Item_t& item, const CStagingFolder& staging,
            const std::string& dir, CBatchWriter::Observer& told, CBatchWriter::Summary_t& summary)
{
    const std::string& name = names[index];
    if (item.outcome == Outcome::Refused) {
        summary.refused.push_back(name);
        told.OnRefused(name);
        return;
    }
    std::string why = item.why;
    uint64_t bytes = 0;
    if (why.empty())
        why = MoveIntoPlace(staging.ItemFolder(index), fs::path(dir) / item.relative, bytes);
    if (!why.empty()) {
        summary.failed.emplace_back(name, why);
        told.OnFailed(name, why);
        return;
    }
    ++summary.written;
    summary.bytes += bytes;
    told.OnWritten(index, bytes);
}

} // namespace

unsigned CBatchWriter::DefaultJobs()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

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
    return Run(names, dir, suffix, [&make](size_t) { return make; }, 1, observer, summary);
}

bool CBatchWriter::Run(const std::vector<std::string>& names, const std::string& dir, const std::string& suffix,
                      const MakerFor_t& makerFor, unsigned jobs, Observer* observer, Summary_t& summary)
{
    summary = Summary_t();
    summary.total = names.size();
    if (!LocalFolder::Make(dir))
        return false;
    CStagingFolder staging(dir);
    if (!staging.Ok())
        return false;
    Observer silent;
    Observer& told = observer ? *observer : silent;
    jobs = static_cast<unsigned>(std::min<size_t>(std::max(1u, jobs), std::max<size_t>(1, names.size())));

    if (jobs == 1) {
        const Make_t make = makerFor(0);
        for (size_t index = 0; index < names.size(); ++index) {
            if (!told.OnEntry(index, names.size(), names[index])) {
                summary.cancelled = true;
                break;
            }
            Finish(names, index, MakeItem(names[index], suffix, staging.ItemFolder(index), make), staging, dir, told,
                   summary);
        }
        return true;
    }

    // Workers take the next name while they are at most a few entries ahead
    // of the one being moved into place, which bounds what waits on disk.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Item_t> items(names.size());
    size_t next = 0, placing = 0, working = jobs;
    bool stop = false;
    const size_t ahead = 4 * static_cast<size_t>(jobs);
    auto work = [&](size_t worker) {
        const Make_t make = makerFor(worker);
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return stop || next >= names.size() || next < placing + ahead; });
                if (stop || next >= names.size()) {
                    // The makers go only when none is making any more: they
                    // may share something process-wide (a drawing display).
                    --working;
                    changed.notify_all();
                    changed.wait(held, [&] { return working == 0; });
                    return;
                }
                index = next++;
            }
            Item_t item = MakeItem(names[index], suffix, staging.ItemFolder(index), make);
            {
                std::lock_guard<std::mutex> held(lock);
                items[index] = std::move(item);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned worker = 0; worker < jobs; ++worker)
        workers.emplace_back(work, worker);
    for (size_t index = 0; index < names.size(); ++index) {
        Item_t item;
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [&] { return items[index].outcome != Outcome::Pending; });
            item = std::move(items[index]);
        }
        if (!told.OnEntry(index, names.size(), names[index])) {
            summary.cancelled = true;
            break;
        }
        Finish(names, index, item, staging, dir, told, summary);
        {
            std::lock_guard<std::mutex> held(lock);
            placing = index + 1;
        }
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> held(lock);
        stop = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    return true;
}
