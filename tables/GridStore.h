#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GridSink.h"
#include "GridText.h"

// The cells of a DBC or WDB grid, kept compactly: all cell texts in one
// character buffer, one 32-bit end offset per cell and one start per row, so
// tables of millions of cells fit. The grid pages wrap it read-only; it also
// writes the "Grid Save ..." text, CSV, JSON and SQL.
class CGridStore : public CDBCGridSink, public CWDBGridSink {
public:
    enum Kind { GK_NONE, GK_DBC, GK_WDB };

    CGridStore();
    ~CGridStore() override;
    CGridStore(const CGridStore&) = delete;
    CGridStore& operator=(const CGridStore&) = delete;

    // CDBCGridSink / CWDBGridSink
    void SetHeader(const MPQData::CDBCHeader& header) override;
    void SetColumns(int fieldCount, const DBCField::FieldMap* fields) override;
    void SetHeader(const MPQData::CWDBHeader& header) override;
    void SetColumns(const DBCField::FieldMap& fields) override;
    void SetColumns(const std::vector<GridColumn_t>& columns) override;
    void SetLayoutNote(const std::string& note) override;
    void AppendRow() override;
    void SetCell(int row, int column, const std::string& text) override;
    void SetFloatCell(int row, int column, float value) override;

    // Empties columns and rows; the header values and the layout note stay.
    void ClearGrid();

    Kind GetKind() const { return kind; }
    int RowCount() const { return rowCount; }
    int ColumnCount() const { return columnCount; }
    // Empty for cells never set or out of range. Valid until the next change.
    std::string_view GetCell(int row, int column) const;
    std::string ColumnTitle(int column) const;
    GridText::Kind ColumnKind(int column) const;
    // The table a foreign-key column refers to, "Map(ID)"; empty when none.
    std::string ColumnReference(int column) const;
    // Values 0..4: Signature, Records/ClientVersion, Fields/Language, Record Size/RowSize, String Size/Version;
    // 5: the WDB cache version (empty for DBC tables and 20-byte WDB headers).
    const std::string& HeaderValue(int index) const;
    const std::string& LayoutNote() const { return layoutNote; }

    // Tab-separated text of the given rows (file row numbers) from column
    // first to last, one line each: what the grid copies to the clipboard.
    std::string CopyText(const std::vector<int>& fileRows, int first, int last) const;

    // The rows in file order, or in order (file row numbers) when given.
    void Write(std::ostream& out, GridText::Format format, const std::string& sqlTable = std::string(),
               const std::vector<int32_t>* order = nullptr) const;
    // Writes the file "Grid Save ..." writes; -1 when it cannot be opened or written.
    int Save(const std::string& path, GridText::Format format = GridText::Format::Saved,
             const std::string& sqlTable = std::string(), const std::vector<int32_t>* order = nullptr) const;
    // How many invalid UTF-8 sequences the last Write or Save replaced.
    long long Replaced() const { return replaced; }

private:
    void FinishLastRow();
    void AppendText(const std::string& text);

    Kind kind = GK_NONE;
    std::string header[6];
    std::string layoutNote;
    int columnCount = 0;
    int rowCount = 0;
    std::map<int, std::string> titles;   // only the columns a definition names
    std::vector<GridText::Kind> kinds;   // one per column

    // The cells of row r lie in text[rowStart[r] ...], each cell ending at
    // rowStart[r] + cellEnd[r * columnCount + c]. Grown with realloc, which
    // remaps large blocks instead of copying them.
    char* text = nullptr;
    uint64_t textSize = 0, textCapacity = 0;
    uint64_t* rowStart = nullptr;
    uint64_t rowCapacity = 0;
    uint32_t* cellEnd = nullptr;
    uint64_t cellCapacity = 0;
    int fillColumn = 0;   // next column of the last row that may still be set in order

    // Cells set out of order, or whose row outgrew 32-bit offsets.
    std::unordered_map<uint64_t, std::string> loose;

    // The values of float cells by column and row, for the exports; a
    // column without float cells has none. UnsetFloat marks a cell set as text.
    std::vector<std::vector<uint32_t>> floatBits;
    int keyColumn = -1;                     // the record's id column, -1: none
    std::vector<std::string> references;    // per column; empty: none at all
    mutable long long replaced = 0;
};
