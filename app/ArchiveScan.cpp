#include "ArchiveScan.h"

#include "ArchScanAdapter.h"

CArchiveScan::CArchiveScan(std::string path, CVellumObject::OpenOptions_t options)
    : path(std::move(path)), options(std::move(options)), archive(new CVellumObject), index(new CEntryIndex)
{
}

CArchiveScan::~CArchiveScan()
{
    Cancel();
    if (worker.joinable())
        worker.join();
}

void CArchiveScan::Start(std::function<void()> done)
{
    worker = std::thread([this, done = std::move(done)] {
        Run();
        if (done)
            done();
    });
}

void CArchiveScan::Run()
{
    if (archive->Open(path, options) != 0) {
        error = archive->OpenError();
    } else if (!Cancelled()) {
        index->StopWhen(&cancelled);
        const size_t hint = archive->EntryCountHint();
        index->Reserve(hint, hint * 48);   // names of a client average about 40 bytes
        CArchScanAdapter adapter(index.get());
        archive->ScanFiles(&adapter, "*");   // -1 for an empty archive: an empty index
        if (!Cancelled())
            index->Sort(archive->IsFolder());
        result = 0;
    }
    finished.store(true, std::memory_order_release);
}
