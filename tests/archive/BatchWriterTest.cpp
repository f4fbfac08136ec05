/*
 * Runs CBatchWriter over one fixed list of names with a slow maker that sometimes fails, and
 * checks the files left on disk, the summary and what the observer was told. The list mixes names
 * that are refused, fail or bring a companion file, so the expected counts follow from it. Results
 * with one job serve as the pattern for higher job counts; further tests cover cancelling, the
 * thread each maker runs on and an output folder that cannot be made.
 */
#include "BatchWriter.h"
#include "FolderContents.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

// What a batch told its observer, in order.
class CRecordingObserver : public CBatchWriter::Observer {
public:
    // The default stop index is never reached, so such an observer lets the whole batch run.
    explicit CRecordingObserver(size_t stopAt = SIZE_MAX) : stopAt(stopAt) {}
    bool OnEntry(size_t index, size_t, const std::string& name) override
    {
        // Refuses before recording, so the entry that stops the batch leaves no line in told.
        if (index == stopAt)
            return false;
        told.push_back("entry " + std::to_string(index) + " " + name);
        return true;
    }
    void OnRefused(const std::string& name) override { told.push_back("refused " + name); }
    void OnFailed(const std::string& name, const std::string& why) override { told.push_back("failed " + name + ": " + why); }
    void OnWritten(size_t index, uint64_t bytes) override
    {
        told.push_back("written " + std::to_string(index) + " " + std::to_string(bytes));
    }
    // No lock guards this, so the observer calls must not overlap.
    std::vector<std::string> told;

private:
    size_t stopAt;
};

// Writes a file in two halves with a pause between them, the pause longer
// for some names so that workers finish out of order; a model's ".tex"
// companion beside some; fails on names holding "bad" after writing half.
std::string SlowMake(const std::string& entry, const std::string& path)
{
    const std::string bytes = "bytes of " + entry;
    std::ofstream out(path, std::ios::binary);
    out << bytes.substr(0, bytes.size() / 2) << std::flush;
    // "a\two.txt" has 9 characters and sleeps 6 ms, while the later "b\model1.m2" has 11 and
    // sleeps 1 ms, so a second worker can finish the later entry first.
    std::this_thread::sleep_for(std::chrono::milliseconds(entry.size() % 3 == 0 ? 6 : 1));
    // The flushed first half stays at path; removing it is left to the batch.
    if (entry.find("bad") != std::string::npos)
        return "it is bad";
    out << bytes.substr(bytes.size() / 2);
    // The companion's name is fixed, so two models in one folder would write the same file; Names
    // keeps its models in b and c.
    if (entry.find("model") != std::string::npos)
        std::ofstream(fs::path(path).parent_path() / "skin.tex", std::ios::binary) << "companion of " << entry;
    return std::string();
}

// Of the 16 names, 2 are refused and 2 hold "bad", which leaves the 12 written that the tests
// expect. Changing the list means changing those counts, and the first five names also decide the
// cancel test's result.
const std::vector<std::string> Names = {
    "a\\one.txt",    "a\\two.txt",       "..\\escape.txt", "b\\model1.m2",  "b\\bad.txt",  "c\\d\\deep.txt",
    "three.txt",     "/abs.txt",         "c\\model22.m2",  "e\\bad2.txt",   "f\\x.txt",    "f\\yy.txt",
    "g\\zzz.txt",    "h\\i\\j\\k.txt",   "A\\ONE.TXT",     "last.txt",
};

TEST(BatchWriter, WritesTheSameFilesAndTellsTheSameInOrderWhateverTheJobCount)
{
    CTempDir dir;
    std::map<std::string, std::string> firstFiles;
    std::vector<std::string> firstTold;
    // One job has to come first: its files and messages are what the later rounds are compared
    // with.
    for (unsigned jobs : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        const std::string out = dir / ("out" + std::to_string(jobs));
        CRecordingObserver observer;
        CBatchWriter::Summary_t summary;
        ASSERT_TRUE(CBatchWriter::Run(Names, out, ".x", [](size_t) { return CBatchWriter::Make_t(SlowMake); }, jobs,
                                      &observer, summary));
        EXPECT_EQ(summary.total, Names.size());
        EXPECT_EQ(summary.written, 12u);
        EXPECT_EQ(summary.refused, (std::vector<std::string>{"..\\escape.txt", "/abs.txt"}));
        ASSERT_EQ(summary.failed.size(), 2u);
        EXPECT_EQ(summary.failed[0].first, "b\\bad.txt");
        EXPECT_FALSE(summary.cancelled);
        const auto files = FolderContents(out);
        EXPECT_EQ(files.at("b/model1.m2.x"), "bytes of b\\model1.m2");
        // The companion has no ".x" because SlowMake names it itself; the batch adds the suffix
        // only to the path it hands out.
        EXPECT_EQ(files.at("b/skin.tex"), "companion of b\\model1.m2");
        EXPECT_EQ(files.count("b/bad.txt.x"), 0u);
        // Sums what is really on disk, so summary.bytes has to count the companions too.
        uint64_t bytes = 0;
        for (const auto& [name, content] : files)
            bytes += content.size();
        EXPECT_EQ(summary.bytes, bytes);
        if (jobs == 1) {
            firstFiles = files;
            firstTold = observer.told;
        } else {
            EXPECT_EQ(files, firstFiles);
            EXPECT_EQ(observer.told, firstTold);
        }
    }
}

TEST(BatchWriter, CancelledBatchLeavesTheEntriesBeforeAndNoPartialFile)
{
    for (unsigned jobs : {1u, 2u, 4u}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        CTempDir dir;
        // Index 5 is "c\d\deep.txt". Of the five entries before it, one is refused and one fails,
        // hence 3 written; the index counts refused names as well.
        CRecordingObserver observer(5);
        CBatchWriter::Summary_t summary;
        ASSERT_TRUE(CBatchWriter::Run(Names, dir.Path(), std::string(),
                                      [](size_t) { return CBatchWriter::Make_t(SlowMake); }, jobs, &observer, summary));
        EXPECT_TRUE(summary.cancelled);
        EXPECT_EQ(summary.written, 3u);
        // The first five names' files, whole, and nothing else: no temporary
        // folder, no half-written file of an entry made ahead.
        EXPECT_EQ(FolderContents(dir.Path()), (std::map<std::string, std::string>{
                                            {"a/one.txt", "bytes of a\\one.txt"},
                                            {"a/two.txt", "bytes of a\\two.txt"},
                                            {"b/model1.m2", "bytes of b\\model1.m2"},
                                            {"b/skin.tex", "companion of b\\model1.m2"},
                                        }));
    }
}

TEST(BatchWriter, EachWorkerGetsItsOwnMakerOnItsOwnThread)
{
    CTempDir dir;
    std::mutex lock;
    std::set<size_t> workers;
    std::set<std::thread::id> askedOn, madeOn;
    std::map<size_t, std::thread::id> workerThread;
    bool sameThread = true;
    // Runs on the worker's own thread, so the lock guards the sets and the map against the other
    // workers.
    const auto makerFor = [&](size_t worker) -> CBatchWriter::Make_t {
        std::lock_guard<std::mutex> held(lock);
        workers.insert(worker);
        askedOn.insert(std::this_thread::get_id());
        workerThread[worker] = std::this_thread::get_id();
        // worker is captured by value because the parameter is gone once makerFor returns; the
        // rest are locals of the test, which outlive Run.
        return [&, worker](const std::string& entry, const std::string& path) {
            {
                // The inner block frees the lock before SlowMake; holding it longer would make the
                // workers take turns.
                std::lock_guard<std::mutex> held(lock);
                madeOn.insert(std::this_thread::get_id());
                // One mismatch keeps this false for the rest of the run.
                sameThread = sameThread && workerThread[worker] == std::this_thread::get_id();
            }
            return SlowMake(entry, path);
        };
    };
    CBatchWriter::Summary_t summary;
    ASSERT_TRUE(CBatchWriter::Run(Names, dir.Path(), std::string(), makerFor, 3, nullptr, summary));
    EXPECT_EQ(workers, (std::set<size_t>{0, 1, 2}));
    // Three different threads asked for a maker, and the next check shows that the thread calling
    // Run was not among them.
    EXPECT_EQ(askedOn.size(), 3u);
    EXPECT_EQ(askedOn.count(std::this_thread::get_id()), 0u);
    EXPECT_TRUE(sameThread);
    EXPECT_EQ(summary.written, 12u);
}

TEST(BatchWriter, AFolderThatCannotBeMadeChangesNothing)
{
    CTempDir dir;
    // A plain file stands where a parent folder is needed, so "plain/out" cannot be created.
    const std::string file = dir.Write("plain", "x");
    CBatchWriter::Summary_t summary;
    EXPECT_FALSE(CBatchWriter::Run(Names, file + "/out", std::string(),
                                   [](size_t) { return CBatchWriter::Make_t(SlowMake); }, 2, nullptr, summary));
    EXPECT_EQ(ReadFileBytes(file), "x");
}

} // namespace
