#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "GridSink.h"
#include "GridText.h"

// Writes what "Grid Save ..." would write for the grid being filled (or CSV),
// row by row to a stream, without keeping the grid.
class CGridStreamWriter : public CDBCGridSink, public CWDBGridSink {
public:
    CGridStreamWriter(std::ostream& out, GridText::Format format);
    ~CGridStreamWriter() override;
    CGridStreamWriter(const CGridStreamWriter&) = delete;
    CGridStreamWriter& operator=(const CGridStreamWriter&) = delete;

    void SetHeader(const MPQData::CDBCHeader& header) override;
    void SetColumns(int fieldCount, const DBCField::FieldMap* fields) override;
    void SetHeader(const MPQData::CWDBHeader& header) override;
    void SetColumns(const DBCField::FieldMap& fields) override;
    void AppendRow() override;
    void SetCell(int row, int column, const std::string& text) override;

    // Writes the pending row and everything buffered; false when the stream failed.
    bool Finish();

    int RowCount() const { return rowCount; }
    const std::string& HeaderValue(int index) const;

private:
    void StartColumns(int count);
    void FlushRow();
    void Flush();

    std::ostream& out;
    GridText::Format format;
    std::string header[5];
    int columnCount = 0;
    int rowCount = 0;
    bool rowPending = false;
    std::vector<std::string> cells;   // the row being filled
    std::string buffer;
};
