#include "ArchiveSession.h"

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
