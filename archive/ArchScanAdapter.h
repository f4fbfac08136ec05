#pragma once
#include <cstdint>
#include <string>
#include "Adapter.h"
#include "TFileData.h"

class CArchiveReceiver;

// Forwards the reports of an archive scan to its owner.
class CArchScanAdapter : public CAdapter {
public:
    explicit CArchScanAdapter(CArchiveReceiver* owner) : owner(owner) {}

    void OnBegin(const std::string& archiveName);
    void OnItem(const char* name, uint32_t locale, uint32_t size, uint32_t flags, uint32_t blockIndex,
                uint32_t compressedSize, uint32_t offset, int ordinal, uint32_t archive = 0);
    void OnEnd(int count);

private:
    CArchiveReceiver* owner;
    MPQData::TFileData record;
};
