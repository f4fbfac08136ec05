#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "GridExport.h"
#include "GridSink.h"
#include "GridText.h"

// Writes what "Grid Save ..." would write for the grid being filled (or CSV,
// JSON, SQL), row by row to a stream, without keeping the grid.
class CGridStreamWriter : public CDBCGridSink, public CWDBGridSink {
public:
    // sqlTable names the table of the SQL form.
    CGridStreamWriter(std::ostream& out, GridText::Format format, const std::string& sqlTable = std::string());
    ~CGridStreamWriter() override;
    CGridStreamWriter(const CGridStreamWriter&) = delete;
    CGridStreamWriter& operator=(const CGridStreamWriter&) = delete;

    void SetHeader(const MPQData::CDBCHeader& header) override;
    void SetColumns(int fieldCount, const DBCField::FieldMap* fields) override;
    void SetHeader(const MPQData::CWDBHeader& header) override;
    void SetColumns(const DBCField::FieldMap& fields) override;
    void SetColumns(const std::vector<GridColumn_t>& columns) override;
    void SetLayoutNote(const std::string& note) override { layoutNote = note; }
    void AppendRow() override;
    void SetCell(int row, int column, const std::string& text) override;
    void SetFloatCell(int row, int column, float value) override;

    // Writes the pending row and everything buffered; false when the stream failed.
    bool Finish();

    int RowCount() const { return rowCount; }
    // How many invalid UTF-8 sequences the exports replaced by U+FFFD.
    long long Replaced() const { return writer.Replaced(); }
    const std::string& HeaderValue(int index) const;
    const std::string& LayoutNote() const { return layoutNote; }

private:
    void StartColumns(const std::vector<std::string>& titles, const std::vector<GridText::Kind>& kinds);
    void FlushRow();
    void Flush();

    std::ostream& out;
    CGridExport writer;
    std::string header[6];
    std::string layoutNote;
    int columnCount = 0;
    int rowCount = 0;
    bool rowPending = false;
    std::vector<std::string> cells;   // the row being filled
    std::vector<float> floats;         // its float cells' values
    std::vector<char> isFloat;
    std::string buffer;
};
