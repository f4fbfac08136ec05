#include "GridStreamWriter.h"

#include "DBCHeader.h"
#include "Field.h"
#include "WDBHeader.h"

#include <ostream>

namespace {
const size_t FlushSize = 1 << 20;
}

CGridStreamWriter::CGridStreamWriter(std::ostream& out, GridText::Format format, const std::string& sqlTable)
    : out(out), writer(format, sqlTable)
{
    buffer.reserve(FlushSize + 4096);
}

CGridStreamWriter::~CGridStreamWriter()
{
    Finish();
}

void CGridStreamWriter::SetHeader(const MPQData::CDBCHeader& value)
{
    GridText::DbcHeaderValues(value, header);
}

void CGridStreamWriter::SetHeader(const MPQData::CWDBHeader& value)
{
    GridText::WdbHeaderValues(value, header);
    header[5] = GridText::WdbCacheVersion(value);
}

const std::string& CGridStreamWriter::HeaderValue(int index) const
{
    static const std::string none;
    return index >= 0 && index < 6 ? header[index] : none;
}

void CGridStreamWriter::StartColumns(const std::vector<std::string>& titles,
                                     const std::vector<GridText::Kind>& kinds)
{
    // A second table starts over, as the page empties its grid; what was
    // written stays written.
    FlushRow();
    columnCount = static_cast<int>(titles.size());
    rowCount = 0;
    cells.assign(static_cast<size_t>(columnCount), std::string());
    floats.assign(static_cast<size_t>(columnCount), 0.0f);
    isFloat.assign(static_cast<size_t>(columnCount), 0);
    writer.Begin(buffer, titles, kinds);
    Flush();
}

void CGridStreamWriter::SetColumns(int fieldCount, const DBCField::FieldMap* fields)
{
    const int count = fieldCount > 0 ? fieldCount : 0;
    std::vector<std::string> titles(static_cast<size_t>(count));
    std::vector<GridText::Kind> kinds(static_cast<size_t>(count), GridText::Kind::Integer);
    std::vector<bool> named(static_cast<size_t>(count), false);
    if (fields) {
        for (const auto& field : *fields)
            if (field.first >= 0 && field.first < count) {
                titles[static_cast<size_t>(field.first)] = field.second->info.title;
                kinds[static_cast<size_t>(field.first)] = GridText::KindOfField(field.second);
                named[static_cast<size_t>(field.first)] = true;
            }
    }
    for (int c = 0; c < count; ++c)
        if (!named[static_cast<size_t>(c)])
            titles[static_cast<size_t>(c)] = GridText::DbcColumnTitle(c);
    StartColumns(titles, kinds);
}

void CGridStreamWriter::SetColumns(const DBCField::FieldMap& fields)
{
    const int count = static_cast<int>(fields.size());
    std::vector<std::string> titles(static_cast<size_t>(count));
    std::vector<GridText::Kind> kinds(static_cast<size_t>(count), GridText::Kind::Integer);
    std::vector<bool> named(static_cast<size_t>(count), false);
    for (const auto& field : fields)
        if (field.first >= 0 && field.first < count) {
            titles[static_cast<size_t>(field.first)] = field.second->info.title;
            kinds[static_cast<size_t>(field.first)] = GridText::KindOfField(field.second);
            named[static_cast<size_t>(field.first)] = true;
        }
    for (int c = 0; c < count; ++c)
        if (!named[static_cast<size_t>(c)])
            titles[static_cast<size_t>(c)] = GridText::DefaultColumnLabel(c);
    StartColumns(titles, kinds);
}

void CGridStreamWriter::SetColumns(const std::vector<GridColumn_t>& columns)
{
    std::vector<std::string> titles, references;
    std::vector<GridText::Kind> kinds;
    titles.reserve(columns.size());
    kinds.reserve(columns.size());
    int keyColumn = -1;
    for (const GridColumn_t& column : columns) {
        if (column.key && keyColumn < 0)
            keyColumn = static_cast<int>(titles.size());
        titles.push_back(column.title);
        kinds.push_back(column.kind);
        references.push_back(column.references);
    }
    FlushRow();   // the keys belong to the table that starts here
    writer.SetKeys(keyColumn, references);
    StartColumns(titles, kinds);
}

void CGridStreamWriter::AppendRow()
{
    FlushRow();
    rowPending = true;
    ++rowCount;
}

void CGridStreamWriter::SetCell(int row, int column, const std::string& text)
{
    // Only the row being filled can still change: earlier rows are written.
    if (!rowPending || row != rowCount - 1 || column < 0 || column >= columnCount)
        return;
    cells[static_cast<size_t>(column)] = text;
    isFloat[static_cast<size_t>(column)] = 0;
}

void CGridStreamWriter::SetFloatCell(int row, int column, float value)
{
    if (!rowPending || row != rowCount - 1 || column < 0 || column >= columnCount)
        return;
    floats[static_cast<size_t>(column)] = value;
    isFloat[static_cast<size_t>(column)] = 1;
}

void CGridStreamWriter::FlushRow()
{
    if (!rowPending)
        return;
    rowPending = false;
    writer.BeginRow(buffer);
    for (int c = 0; c < columnCount; ++c) {
        std::string& cell = cells[static_cast<size_t>(c)];
        if (isFloat[static_cast<size_t>(c)]) {
            writer.FloatCell(buffer, c, floats[static_cast<size_t>(c)]);
            isFloat[static_cast<size_t>(c)] = 0;
        } else {
            writer.Cell(buffer, c, cell);
        }
        cell.clear();
    }
    writer.EndRow(buffer);
    if (buffer.size() >= FlushSize)
        Flush();
}

void CGridStreamWriter::Flush()
{
    if (!buffer.empty())
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

bool CGridStreamWriter::Finish()
{
    FlushRow();
    writer.End(buffer);
    Flush();
    out.flush();
    return out.good();
}
