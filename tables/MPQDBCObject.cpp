#include "MPQDBCObject.h"

#include "Field.h"
#include "GridSink.h"
#include "MPQDBCFieldManager.h"
#include "NumberText.h"
#include "StringField.h"
#include "UserPrompt.h"

#include <algorithm>
#include <vector>

namespace {

// Below this many columns a table shows all its columns even when the file
// holds no record; above it, no more columns than the file has bytes.
const int64_t ColumnsWithoutData = 65536;

// The fewest bytes a field can take from the file when it is read.
int64_t LeastBytes(const DBCField::CField* field)
{
    if (field == nullptr)
        return 4;
    return field->fieldType == DBCField::FT_BYTE || field->fieldType == DBCField::FT_CSTRING ? 1 : 4;
}

} // namespace

CMPQDBCObject::CMPQDBCObject(CUserPrompt* prompt) : CMPQFileObject(KIND_DBC), prompt(prompt) {}

CMPQDBCObject::~CMPQDBCObject() = default;

int CMPQDBCObject::ShowHeader()
{
    if (panel == nullptr)
        return 0;
    if (header.Read(reader) != 0)
        return -1;
    panel->SetHeader(header);
    return 0;
}

int CMPQDBCObject::ShowRecords(const CMPQDBCFieldManager& fieldManager)
{
    if (panel == nullptr)
        return 0;
    const DBCField::FieldMap* fields = fieldManager.Find(TableName());

    // 64-bit arithmetic: the counts come from the file and may be anything.
    const int64_t recordCount = header.recordCount;
    const int64_t fieldCount = header.fieldCount;
    const int64_t recordSize = header.recordSize;
    const int64_t fieldWidth = fieldCount != 0 ? recordSize / fieldCount : 0;
    if (fields == nullptr && fieldCount != 0 && fieldWidth != 4) {
        if (prompt)
            prompt->ShowMessage("DBC Field NOT defined && FieldSize != 4.");
        return 0;
    }

    const int64_t available = std::max<int64_t>(0, static_cast<int64_t>(reader.Size()) - header.GetSize());
    const int64_t columns = std::min(std::max<int64_t>(fieldCount, 0), std::max(available, ColumnsWithoutData));
    std::vector<DBCField::CField*> byColumn(static_cast<size_t>(columns), nullptr);
    if (fields) {
        for (const auto& field : *fields)
            if (field.first >= 0 && field.first < columns)
                byColumn[static_cast<size_t>(field.first)] = field.second;
    }

    // A header that fits the file is walked as it says; otherwise no more
    // rows than the file can hold, so a bogus count makes no flood of rows.
    int64_t rows = std::max<int64_t>(recordCount, 0);
    const bool fits = recordSize > 0 && fieldCount >= 0 && fieldCount <= recordSize &&
                      recordCount * recordSize <= available;
    if (!fits) {
        int64_t leastRow = 0;
        for (const DBCField::CField* field : byColumn)
            leastRow += LeastBytes(field);
        rows = std::min(rows, available / std::max<int64_t>({recordSize, leastRow, 1}));
    }

    panel->SetColumns(static_cast<int>(columns), fields);

    // Where every field starts where the bookkeeping says, string fields need
    // not ask the reader for its position.
    bool aligned = reader.Tell() == header.GetSize();
    for (const DBCField::CField* field : byColumn)
        if (field ? field->fieldType == DBCField::FT_CSTRING : fieldWidth != 4)
            aligned = false;
    DBCField::CStringField::BeginWalks(byColumn, aligned);
    const int64_t stringBlockOffset = header.GetSize() + recordCount * recordSize;
    int64_t fieldOffset = header.GetSize();
    std::string text;
    for (int64_t i = 0; i < rows; ++i) {
        panel->AppendRow();
        for (int64_t j = 0; j < columns; ++j) {
            DBCField::CField* field = byColumn[static_cast<size_t>(j)];
            if (field) {
                if (field->GetText(text, reader, fieldOffset, stringBlockOffset) != 0)
                    text = "#ERROR";
                fieldOffset += field->info.size;
            } else {
                // The read's success is not looked at: past the end the cell shows 0.
                int32_t value = 0;
                reader.Read(value);
                NumberText::AssignSigned(text, value);
                fieldOffset += fieldWidth;
            }
            panel->SetCell(static_cast<int>(i), static_cast<int>(j), text);
        }
    }
    DBCField::CStringField::EndWalks(byColumn);
    return 0;
}
