#pragma once
#include "MPQFileObject.h"
#include "WDBHeader.h"

class CWDBGridSink;
class CMPQDBCFieldManager;
class CUserPrompt;

// Reads a WDB cache file entry by entry, as its field definition lays it out,
// into the WDB grid.
class CMPQWDBObject : public CMPQFileObject {
public:
    explicit CMPQWDBObject(CUserPrompt* prompt = nullptr);
    ~CMPQWDBObject() override;

    void Attach(CWDBGridSink* gridPanel) { panel = gridPanel; }
    int ShowHeader();
    int ShowRecords(const CMPQDBCFieldManager& fieldManager);

    MPQData::CWDBHeader header;
    CWDBGridSink* panel = nullptr;

private:
    CUserPrompt* prompt;
};
