#pragma once
#include "GridSink.h"
#include "MPQTableObject.h"
#include "WDBHeader.h"

class CMPQDBCFieldManager;

// Reads a WDB cache file entry by entry, as its field definition lays it out,
// into the WDB grid.
class CMPQWDBObject : public CMPQTableObject<MPQData::CWDBHeader, CWDBGridSink> {
public:
    explicit CMPQWDBObject(CUserPrompt* prompt = nullptr);
    ~CMPQWDBObject() override;

    int ShowRecords(const CMPQDBCFieldManager& fieldManager);
};
