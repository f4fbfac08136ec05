#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"

void CArchScanAdapter::OnBegin(const std::string& archiveName)
{
    owner->OnArchScanBegin(archiveName);
}

void CArchScanAdapter::OnItem(const char* name, uint32_t locale, uint32_t size, uint32_t flags,
                              uint32_t blockIndex, uint32_t compressedSize, uint32_t offset, int ordinal, uint32_t archive)
{
    // One record reused for every report: assigning the name keeps its
    // storage, so a scan of many entries does not allocate per entry.
    record.name.assign(name);
    record.offset = offset;
    record.locale = locale;
    record.size = size;
    record.flags = flags;
    record.blockIndex = blockIndex;
    record.compressedSize = compressedSize;
    record.archive = archive;
    owner->OnArchScanItem(record, ordinal);
}

void CArchScanAdapter::OnEnd(int count)
{
    owner->OnArchScanEnd(count);
}
