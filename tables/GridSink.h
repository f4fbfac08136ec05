#pragma once
#include <string>

#include "FieldMap.h"

namespace MPQData {
class CDBCHeader;
class CWDBHeader;
} // namespace MPQData

// What the table walks push rows and cells into: a grid page, or a text
// writer that prints what "Grid Save ..." would write.
class CGridSink {
public:
    virtual ~CGridSink() = default;
    virtual void AppendRow() = 0;
    virtual void SetCell(int row, int column, const std::string& text) = 0;
};

class CDBCGridSink : public CGridSink {
public:
    virtual void SetHeader(const MPQData::CDBCHeader& header) = 0;
    // Empties the grid and makes fieldCount columns, titled from the map where it names them.
    virtual void SetColumns(int fieldCount, const DBCField::FieldMap* fields) = 0;
};

class CWDBGridSink : public CGridSink {
public:
    virtual void SetHeader(const MPQData::CWDBHeader& header) = 0;
    // Empties the grid and makes one column per map entry.
    virtual void SetColumns(const DBCField::FieldMap& fields) = 0;
};
