#include "GridStreamWriter.h"

#include "DBCHeader.h"
#include "Field.h"
#include "WDBHeader.h"

#include <ostream>

namespace {
const size_t FlushSize = 1 << 20;
}

CGridStreamWriter::CGridStreamWriter(std::ostream& out, GridText::Format format) : out(out), format(format)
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
}

const std::string& CGridStreamWriter::HeaderValue(int index) const
{
    static const std::string none;
    return index >= 0 && index < 5 ? header[index] : none;
}

void CGridStreamWriter::StartColumns(int count)
{
    // A second table starts over, as the page empties its grid; what was
    // written stays written.
    FlushRow();
    columnCount = count > 0 ? count : 0;
    rowCount = 0;
    cells.assign(static_cast<size_t>(columnCount), std::string());
}

void CGridStreamWriter::SetColumns(int fieldCount, const DBCField::FieldMap* fields)
{
    StartColumns(fieldCount);
    std::vector<const std::string*> named(static_cast<size_t>(columnCount), nullptr);
    if (fields) {
        for (const auto& field : *fields)
            if (field.first >= 0 && field.first < columnCount)
                named[static_cast<size_t>(field.first)] = &field.second->info.title;
    }
    for (int c = 0; c < columnCount; ++c) {
        const std::string* title = named[static_cast<size_t>(c)];
        GridText::AppendCell(buffer, title ? *title : GridText::DbcColumnTitle(c), c == columnCount - 1, format);
    }
    Flush();
}

void CGridStreamWriter::SetColumns(const DBCField::FieldMap& fields)
{
    StartColumns(static_cast<int>(fields.size()));
    std::vector<const std::string*> named(static_cast<size_t>(columnCount), nullptr);
    for (const auto& field : fields)
        if (field.first >= 0 && field.first < columnCount)
            named[static_cast<size_t>(field.first)] = &field.second->info.title;
    for (int c = 0; c < columnCount; ++c) {
        const std::string* title = named[static_cast<size_t>(c)];
        GridText::AppendCell(buffer, title ? *title : GridText::DefaultColumnLabel(c), c == columnCount - 1, format);
    }
    Flush();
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
}

void CGridStreamWriter::FlushRow()
{
    if (!rowPending)
        return;
    rowPending = false;
    for (int c = 0; c < columnCount; ++c) {
        std::string& cell = cells[static_cast<size_t>(c)];
        GridText::AppendCell(buffer, cell, c == columnCount - 1, format);
        cell.clear();
    }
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
    Flush();
    out.flush();
    return out.good();
}
