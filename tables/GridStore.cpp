#include "GridStore.h"

#include "DBCHeader.h"
#include "GridExport.h"
#include "Field.h"
#include "WDBHeader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <ostream>

namespace {

template <typename T>
void Reserve(T*& block, uint64_t& capacity, uint64_t needed)
{
    if (needed <= capacity)
        return;
    uint64_t grown = capacity < 1024 ? 1024 : capacity * 2;
    if (grown < needed)
        grown = needed;
    void* moved = std::realloc(block, grown * sizeof(T));
    if (moved == nullptr)
        throw std::bad_alloc();
    block = static_cast<T*>(moved);
    capacity = grown;
}

const size_t FlushSize = 1 << 20;

// A signalling NaN's bits: a cell whose float value is not kept. A file's
// float of these very bits is exported as its text, "nan", which is null too.
const uint32_t UnsetFloat = 0x7FA5A5A5u;

} // namespace

CGridStore::CGridStore() = default;

CGridStore::~CGridStore()
{
    std::free(text);
    std::free(rowStart);
    std::free(cellEnd);
}

void CGridStore::SetHeader(const MPQData::CDBCHeader& value)
{
    GridText::DbcHeaderValues(value, header);
}

void CGridStore::SetHeader(const MPQData::CWDBHeader& value)
{
    GridText::WdbHeaderValues(value, header);
    header[5] = GridText::WdbCacheVersion(value);
}

void CGridStore::SetColumns(int fieldCount, const DBCField::FieldMap* fields)
{
    ClearGrid();
    kind = GK_DBC;
    columnCount = fieldCount > 0 ? fieldCount : 0;
    kinds.assign(static_cast<size_t>(columnCount), GridText::Kind::Integer);
    if (fields) {
        for (const auto& field : *fields)
            if (field.first >= 0 && field.first < columnCount) {
                titles[field.first] = field.second->info.title;
                kinds[static_cast<size_t>(field.first)] = GridText::KindOfField(field.second);
            }
    }
}

void CGridStore::SetColumns(const DBCField::FieldMap& fields)
{
    ClearGrid();
    kind = GK_WDB;
    columnCount = static_cast<int>(fields.size());
    kinds.assign(static_cast<size_t>(columnCount), GridText::Kind::Integer);
    for (const auto& field : fields)
        if (field.first >= 0 && field.first < columnCount) {
            titles[field.first] = field.second->info.title;
            kinds[static_cast<size_t>(field.first)] = GridText::KindOfField(field.second);
        }
}

void CGridStore::SetColumns(const std::vector<GridColumn_t>& columns)
{
    ClearGrid();
    kind = GK_DBC;
    columnCount = static_cast<int>(columns.size());
    kinds.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        titles[static_cast<int>(c)] = columns[c].title;
        kinds[c] = columns[c].kind;
        if (columns[c].key && keyColumn < 0)
            keyColumn = static_cast<int>(c);
        if (!columns[c].references.empty()) {
            references.resize(columns.size());
            references[c] = columns[c].references;
        }
    }
}

std::string CGridStore::ColumnReference(int column) const
{
    return column >= 0 && static_cast<size_t>(column) < references.size() ? references[static_cast<size_t>(column)]
                                                                          : std::string();
}

void CGridStore::SetLayoutNote(const std::string& note)
{
    layoutNote = note;
}

void CGridStore::ClearGrid()
{
    columnCount = 0;
    rowCount = 0;
    titles.clear();
    kinds.clear();
    loose.clear();
    floatBits.clear();
    keyColumn = -1;
    references.clear();
    textSize = 0;
    fillColumn = 0;
}

void CGridStore::FinishLastRow()
{
    if (rowCount == 0 || columnCount == 0)
        return;
    const uint64_t row = static_cast<uint64_t>(rowCount - 1);
    uint32_t* ends = cellEnd + row * static_cast<uint64_t>(columnCount);
    const uint32_t end = fillColumn > 0 ? ends[fillColumn - 1] : 0;
    for (int c = fillColumn; c < columnCount; ++c)
        ends[c] = end;
    fillColumn = columnCount;
}

void CGridStore::AppendRow()
{
    if (rowCount == INT32_MAX)
        return;
    if (columnCount > 0) {
        FinishLastRow();
        const uint64_t rows = static_cast<uint64_t>(rowCount) + 1;
        Reserve(rowStart, rowCapacity, rows);
        Reserve(cellEnd, cellCapacity, rows * static_cast<uint64_t>(columnCount));
        rowStart[rowCount] = textSize;
        fillColumn = 0;
    }
    ++rowCount;
}

void CGridStore::AppendText(const std::string& value)
{
    Reserve(text, textCapacity, textSize + value.size());
    std::memcpy(text + textSize, value.data(), value.size());
    textSize += value.size();
}

void CGridStore::SetFloatCell(int row, int column, float value)
{
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount)
        return;
    SetCell(row, column, GridText::ShownFloat(value));
    floatBits.resize(static_cast<size_t>(columnCount));
    std::vector<uint32_t>& bits = floatBits[static_cast<size_t>(column)];
    if (bits.size() <= static_cast<size_t>(row))
        bits.resize(static_cast<size_t>(row) + 1, UnsetFloat);
    std::memcpy(&bits[static_cast<size_t>(row)], &value, 4);
}

void CGridStore::SetCell(int row, int column, const std::string& value)
{
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount)
        return;
    if (static_cast<size_t>(column) < floatBits.size() && static_cast<size_t>(row) < floatBits[static_cast<size_t>(column)].size())
        floatBits[static_cast<size_t>(column)][static_cast<size_t>(row)] = UnsetFloat;
    const uint64_t index = static_cast<uint64_t>(row) * static_cast<uint64_t>(columnCount) + static_cast<uint64_t>(column);
    if (row != rowCount - 1 || column < fillColumn) {
        loose[index] = value;
        return;
    }
    uint32_t* ends = cellEnd + static_cast<uint64_t>(row) * static_cast<uint64_t>(columnCount);
    const uint32_t before = fillColumn > 0 ? ends[fillColumn - 1] : 0;
    for (int c = fillColumn; c < column; ++c)
        ends[c] = before;
    const uint64_t relative = textSize - rowStart[row];
    if (relative + value.size() > UINT32_MAX) {
        ends[column] = before;
        loose[index] = value;
    } else {
        AppendText(value);
        ends[column] = static_cast<uint32_t>(relative + value.size());
    }
    fillColumn = column + 1;
}

std::string_view CGridStore::GetCell(int row, int column) const
{
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount)
        return {};
    const uint64_t index = static_cast<uint64_t>(row) * static_cast<uint64_t>(columnCount) + static_cast<uint64_t>(column);
    if (!loose.empty()) {
        auto found = loose.find(index);
        if (found != loose.end())
            return found->second;
    }
    if (row == rowCount - 1 && column >= fillColumn)
        return {};
    const uint32_t begin = column > 0 ? cellEnd[index - 1] : 0;
    const uint32_t end = cellEnd[index];
    return std::string_view(text + rowStart[row] + begin, end - begin);
}

std::string CGridStore::ColumnTitle(int column) const
{
    auto found = titles.find(column);
    if (found != titles.end())
        return found->second;
    if (kind == GK_DBC)
        return GridText::DbcColumnTitle(column);
    return GridText::DefaultColumnLabel(column);
}

GridText::Kind CGridStore::ColumnKind(int column) const
{
    return column >= 0 && column < columnCount ? kinds[static_cast<size_t>(column)] : GridText::Kind::Text;
}

const std::string& CGridStore::HeaderValue(int index) const
{
    static const std::string none;
    return index >= 0 && index < 6 ? header[index] : none;
}

std::string CGridStore::CopyText(const std::vector<int>& fileRows, int first, int last) const
{
    std::string text;
    first = std::max(first, 0);
    last = std::min(last, columnCount - 1);
    if (first > last)
        return text;
    for (int row : fileRows)
        for (int c = first; c <= last; ++c)
            GridText::AppendTabCell(text, GetCell(row, c), c == last);
    return text;
}

void CGridStore::Write(std::ostream& out, GridText::Format format, const std::string& sqlTable,
                       const std::vector<int32_t>* order) const
{
    // The "Grid Save ..." text of a grid without columns is empty, whatever the rows.
    if (columnCount == 0 && (format == GridText::Format::Saved || format == GridText::Format::Csv))
        return;
    CGridExport writer(format, sqlTable);
    std::string buffer;
    buffer.reserve(FlushSize + 4096);
    std::vector<std::string> columnTitles;
    columnTitles.reserve(static_cast<size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c)
        columnTitles.push_back(ColumnTitle(c));
    writer.SetKeys(keyColumn, references);
    writer.Begin(buffer, columnTitles, kinds);
    // The "Grid Save ..." text is the shown text; the exports write floats exactly.
    const bool exact = format != GridText::Format::Saved;
    const bool ordered = order != nullptr && order->size() == static_cast<size_t>(rowCount);
    for (int shown = 0; shown < rowCount; ++shown) {
        const int r = ordered ? (*order)[static_cast<size_t>(shown)] : shown;
        writer.BeginRow(buffer);
        for (int c = 0; c < columnCount; ++c) {
            const std::vector<uint32_t>* bits =
                exact && static_cast<size_t>(c) < floatBits.size() ? &floatBits[static_cast<size_t>(c)] : nullptr;
            if (bits && static_cast<size_t>(r) < bits->size() && (*bits)[static_cast<size_t>(r)] != UnsetFloat) {
                float value;
                std::memcpy(&value, &(*bits)[static_cast<size_t>(r)], 4);
                writer.FloatCell(buffer, c, value);
            } else {
                writer.Cell(buffer, c, GetCell(r, c));
            }
        }
        writer.EndRow(buffer);
        if (buffer.size() >= FlushSize) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    writer.End(buffer);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    replaced = writer.Replaced();
}

int CGridStore::Save(const std::string& path, GridText::Format format, const std::string& sqlTable,
                     const std::vector<int32_t>* order) const
{
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return -1;
    Write(out, format, sqlTable, order);
    out.flush();
    return out.good() ? 0 : -1;
}
