#include "ArchiveSession.h"

#include <memory>

#include "ArchScanAdapter.h"

int CArchiveSession::Open(const std::string& path)
{
    return archive->Open(path, options);
}

int CArchiveSession::Scan(CArchiveReceiver* receiver, const std::string& mask)
{
    std::unique_ptr<CArchScanAdapter> adapter(new CArchScanAdapter(receiver));
    tree.SetFoldCase(archive->IsFolder());
    return archive->ScanFiles(adapter.get(), mask);
}

void CArchiveSession::Adopt(std::unique_ptr<CVellumObject> opened, std::shared_ptr<CEntryIndex> entries)
{
    archive = std::move(opened);
    index = std::move(entries);
}

int CArchiveSession::Show(const std::string& mask)
{
    if (!index)
        return -1;
    tree.SetFoldCase(archive->IsFolder());
    tree.Show(index, mask, archive->ArchiveName());
    return tree.RecordCount() == 0 ? -1 : 0;
}
