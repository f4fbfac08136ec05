#pragma once
#include <string>
#include "TFileData.h"

// What a traversal reports to. The main window implements it; so does the
// command-line companion, which prints instead of filling a tree.
class CArchiveReceiver {
public:
    virtual ~CArchiveReceiver() = default;

    virtual void OnArchScanBegin(const std::string& archiveName) {}
    virtual void OnArchScanItem(const MPQData::TFileData& record, int ordinal) {}
    virtual void OnArchScanEnd(int count) {}

    virtual void OnFileReadBegin(const std::string& name) {}
    virtual void OnFileReadData(const unsigned char* bytes, int length) {}
    virtual void OnFileReadEnd() {}
};
