#pragma once
#include <string>

#include "DBCHeader.h"
#include "GridSink.h"
#include "MPQTableObject.h"

class CMPQDBCFieldManager;
struct LayoutSource_t;
namespace DBD {
struct RecordLayout_t;
}

// Reads a DBC table and pushes its header, columns and cells into the DBC grid.
class CMPQDBCObject : public CMPQTableObject<MPQData::CDBCHeader, CDBCGridSink> {
public:
    explicit CMPQDBCObject(CUserPrompt* prompt = nullptr);
    ~CMPQDBCObject() override;

    // The XML definition of the table where there is one; otherwise, with a
    // layout source, the .dbd layout chosen for the file (or one inferred
    // from it); otherwise plain integer columns.
    int ShowRecords(const CMPQDBCFieldManager& fieldManager, const LayoutSource_t* layouts = nullptr);

private:
    int ShowDefinedRecords(const DBCField::FieldMap* fields);
    int ShowLayoutRecords(const LayoutSource_t& layouts);
    void WalkLayout(const DBD::RecordLayout_t& layout, const std::string& file);
    // Where a layout chosen by size alone disagrees with what the records
    // hold (strings, floats): what says so; empty when they agree.
    std::string ContentMisfit(const DBD::RecordLayout_t& layout, const std::string& file) const;
    // What is wrong with the file, said once per walk through the prompt's status line.
    std::string ShortNote(int64_t rowsShown) const;
    static std::string BadStringNote(int64_t row, int64_t column);
    static void AddNote(std::string& damage, const std::string& note);
    void ReportDamage(const std::string& damage);
};
