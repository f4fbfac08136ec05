#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "EntryIndex.h"
#include "VellumObject.h"

// Opens an archive or a data folder and scans its entries into an index on
// a thread of its own, so the window answers while a whole client is read.
// The window polls it; nothing it holds is shared until it is done.
class CArchiveScan {
public:
    CArchiveScan(std::string path, CVellumObject::OpenOptions_t options);
    // Waits for the thread: a cancelled scan stops soon, an open does not.
    ~CArchiveScan();
    CArchiveScan(const CArchiveScan&) = delete;
    CArchiveScan& operator=(const CArchiveScan&) = delete;

    // Runs on a new thread; done is called on that thread once it is over.
    void Start(std::function<void()> done);
    // Runs here, for callers that wait anyway.
    void Run();
    void Cancel() { cancelled.store(true); }
    bool Cancelled() const { return cancelled.load(); }
    bool Done() const { return finished.load(std::memory_order_acquire); }
    // Entries scanned so far.
    size_t Count() const { return index->Count(); }

    const std::string& Path() const { return path; }
    // Once done: 0, or -1 with Error() saying why the open failed.
    int Result() const { return result; }
    const std::string& Error() const { return error; }
    std::unique_ptr<CVellumObject> TakeArchive() { return std::move(archive); }
    std::shared_ptr<CEntryIndex> TakeIndex() { return std::move(index); }

private:
    std::string path;
    CVellumObject::OpenOptions_t options;
    std::unique_ptr<CVellumObject> archive;
    std::shared_ptr<CEntryIndex> index;
    int result = -1;
    std::string error;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::thread worker;
};
