#include "ArchiveSession.h"

#include <memory>

#include "ArchScanAdapter.h"

int CArchiveSession::Open(const std::string& path)
{
    return archive.Open(path, options);
}

int CArchiveSession::Scan(CArchiveReceiver* receiver, const std::string& mask)
{
    std::unique_ptr<CArchScanAdapter> adapter(new CArchScanAdapter(receiver));
    tree.SetFoldCase(archive.IsFolder());
    return archive.ScanFiles(adapter.get(), mask);
}
