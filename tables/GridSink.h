#pragma once
#include <string>
#include <utility>
#include <vector>

#include "FieldMap.h"
#include "GridText.h"

namespace MPQData {
class CDBCHeader;
class CWDBHeader;
} // namespace MPQData

// One column of a layout that is no field map: a .dbd layout or an inferred one.
struct GridColumn_t {
    GridColumn_t(std::string title = std::string(), GridText::Kind kind = GridText::Kind::Integer, bool key = false,
                 std::string references = std::string())
        : title(std::move(title)), kind(kind), key(key), references(std::move(references))
    {
    }

    std::string title;
    GridText::Kind kind = GridText::Kind::Integer;
    bool key = false;            // the record's id: the SQL form's PRIMARY KEY
    std::string references;      // a foreign key's "Table(Column)"; empty when none
};

// What the table walks push rows and cells into: a grid page, or a text
// writer that prints what "Grid Save ..." would write.
class CGridSink {
public:
    virtual ~CGridSink() = default;
    virtual void AppendRow() = 0;
    virtual void SetCell(int row, int column, const std::string& text) = 0;
    // A float cell: shown in its "%#g" text; sinks that export keep the value
    // itself, so the exports can write it exactly.
    virtual void SetFloatCell(int row, int column, float value) { SetCell(row, column, GridText::ShownFloat(value)); }
};

class CDBCGridSink : public CGridSink {
public:
    virtual void SetHeader(const MPQData::CDBCHeader& header) = 0;
    // Empties the grid and makes fieldCount columns, titled from the map where it names them.
    virtual void SetColumns(int fieldCount, const DBCField::FieldMap* fields) = 0;
    // Empties the grid and makes one column per layout field.
    virtual void SetColumns(const std::vector<GridColumn_t>& columns) = 0;
    // The layout check's one line about the table being shown; empty when all agrees.
    virtual void SetLayoutNote(const std::string& note) = 0;
};

class CWDBGridSink : public CGridSink {
public:
    virtual void SetHeader(const MPQData::CWDBHeader& header) = 0;
    // Empties the grid and makes one column per map entry.
    virtual void SetColumns(const DBCField::FieldMap& fields) = 0;
};
