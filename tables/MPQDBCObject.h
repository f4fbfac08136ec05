#pragma once
#include "DBCHeader.h"
#include "MPQFileObject.h"

class CDBCGridSink;
class CMPQDBCFieldManager;
class CUserPrompt;

// Reads a DBC table and pushes its header, columns and cells into the DBC grid.
class CMPQDBCObject : public CMPQFileObject {
public:
    // Messages go to prompt; without one they are dropped.
    explicit CMPQDBCObject(CUserPrompt* prompt = nullptr);
    ~CMPQDBCObject() override;

    void Attach(CDBCGridSink* gridPanel) { panel = gridPanel; }
    int ShowHeader();
    int ShowRecords(const CMPQDBCFieldManager& fieldManager);

    MPQData::CDBCHeader header;
    CDBCGridSink* panel = nullptr;

private:
    CUserPrompt* prompt;
};
