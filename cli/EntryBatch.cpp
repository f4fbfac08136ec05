#include "EntryBatch.h"

#include "LocalFolder.h"

#include "BatchWriter.h"
#include "CliSupport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>

namespace Cli {

namespace {

std::atomic<int> interruption{0};

extern "C" void OnInterrupt(int signal)
{
    interruption = signal;
}

// Ctrl-C (or a polite kill) stops the batch after the files being made, so
// that their temporary copies are removed; the signal is then raised again
// to end the program as it would have.
class CInterruptGuard {
public:
    CInterruptGuard()
    {
        interruption = 0;
        previousInt = std::signal(SIGINT, OnInterrupt);
        previousTerm = std::signal(SIGTERM, OnInterrupt);
    }
    ~CInterruptGuard() { Restore(); }
    void Restore()
    {
        if (restored)
            return;
        restored = true;
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }

private:
    using Handler_t = void (*)(int);
    Handler_t previousInt;
    Handler_t previousTerm;
    bool restored = false;
};

// The progress bar on a terminal, and a line on stderr for each entry left out.
class CPrintingObserver : public CBatchWriter::Observer {
public:
    CPrintingObserver(size_t total, const std::string& dir, const char* verb, CEntryNotes& notes)
        : progress(total), dir(dir), verb(verb), notes(notes)
    {
    }
    bool OnEntry(size_t, size_t, const std::string& name) override
    {
        if (interruption != 0)
            return false;
        progress.Step(name);
        current = name;
        return true;
    }
    // An entry's notes come once it is made, which one job does after
    // OnEntry and several before it.
    void OnWritten(size_t, uint64_t bytes) override
    {
        notes.Print(current, std::cerr);
        progress.AddBytes(bytes);
    }
    void OnRefused(const std::string& name) override
    {
        notes.Print(name, std::cerr);
        std::cerr << "\nvellum: refused " << name << ": the name would leave " << dir << '\n';
    }
    void OnFailed(const std::string& name, const std::string& why) override
    {
        notes.Print(name, std::cerr);
        std::cerr << "\nvellum: cannot " << verb << ' ' << name << ": " << why << '\n';
    }
    CProgress progress;

private:
    const std::string& dir;
    const char* verb;
    CEntryNotes& notes;
    std::string current;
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
    CPrintingObserver observer(names.size(), dir, batch.verb, *batch.notes);
    CBatchWriter::Summary_t summary;
    CBatchWriter::MakerFor_t makerFor = batch.makerFor;
    if (!makerFor)
        makerFor = [&batch](size_t) { return batch.make; };
    CInterruptGuard guard;
    if (!CBatchWriter::Run(names, dir, batch.suffix, makerFor, batch.makerFor ? batch.jobs : 1, &observer, summary))
        return Fail("cannot create directory " + dir);
    observer.progress.Finish();
    guard.Restore();
    if (summary.cancelled && interruption != 0) {
        std::cerr << "vellum: interrupted after " << summary.written << " of " << summary.total << ' ' << batch.noun
                  << '\n';
        std::raise(interruption);
        return 1;
    }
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
