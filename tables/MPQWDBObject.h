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

    // Shows the entries; what is wrong with the file goes to the prompt's status line.
    int ShowRecords(const CMPQDBCFieldManager& fieldManager);

private:
    // True when the entries are the client's frames (id, length, bytes).
    bool Framed();
};
