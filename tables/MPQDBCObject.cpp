#include "MPQDBCObject.h"

#include "DbdLibrary.h"
#include "Field.h"
#include "FloatField.h"
#include "LayoutChoice.h"
#include "LayoutInference.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "NumberText.h"
#include "StringBlock.h"
#include "StringField.h"
#include "UserPrompt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstring>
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

CMPQDBCObject::CMPQDBCObject(CUserPrompt* prompt) : CMPQTableObject(KIND_DBC, prompt) {}

CMPQDBCObject::~CMPQDBCObject() = default;

int CMPQDBCObject::ShowRecords(const CMPQDBCFieldManager& fieldManager, const LayoutSource_t* layouts)
{
    if (panel == nullptr)
        return 0;
    panel->SetLayoutNote(std::string());
    const DBCField::FieldMap* fields = fieldManager.Find(TableName());
    if (fields == nullptr && layouts != nullptr && layouts->dbd != nullptr && layouts->dbd->IsSet())
        return ShowLayoutRecords(*layouts);
    return ShowDefinedRecords(fields);
}

int CMPQDBCObject::ShowDefinedRecords(const DBCField::FieldMap* fields)
{
    // 64-bit arithmetic: the counts come from the file and may be anything.
    const int64_t recordCount = header.recordCount;
    const int64_t fieldCount = header.fieldCount;
    const int64_t recordSize = header.recordSize;
    const int64_t fieldWidth = fieldCount != 0 ? recordSize / fieldCount : 0;
    if (fields == nullptr && fieldCount != 0 && fieldWidth != 4) {
        // No grid for this table: the previous table's rows may not stay under its name.
        panel->SetColumns(0, nullptr);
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
    std::string damage = ShortNote(rows);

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
            if (field && field->fieldType == DBCField::FT_FLOAT) {
                float number = 0.0f;
                fieldOffset += field->info.size;
                if (DBCField::CFloatField::GetFloat(number, reader) == 0) {
                    panel->SetFloatCell(static_cast<int>(i), static_cast<int>(j), number);
                    continue;
                }
                text = "#ERROR";
            } else if (field) {
                const bool wasGood = reader.IsGood();
                if (field->GetText(text, reader, fieldOffset, stringBlockOffset) != 0) {
                    if (field->fieldType == DBCField::FT_STRING && wasGood)
                        AddNote(damage, BadStringNote(i, j));
                    text = "#ERROR";
                }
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
    ReportDamage(damage);
    return 0;
}

std::string CMPQDBCObject::ShortNote(int64_t rowsShown) const
{
    if (rowsShown >= header.recordCount)
        return std::string();
    return "the header says " + std::to_string(header.recordCount) + " records, the file holds " +
           std::to_string(rowsShown);
}

std::string CMPQDBCObject::BadStringNote(int64_t row, int64_t column)
{
    return "a string offset lies outside the string block (row " + std::to_string(row + 1) + ", column " +
           std::to_string(column + 1) + ")";
}

void CMPQDBCObject::AddNote(std::string& damage, const std::string& note)
{
    damage += damage.empty() ? note : "; " + note;
}

void CMPQDBCObject::ReportDamage(const std::string& damage)
{
    if (!damage.empty() && prompt)
        prompt->ShowStatus("Damaged DBC file: " + damage + ".");
}

namespace {

GridText::Kind KindOf(DBD::FieldKind kind)
{
    switch (kind) {
    case DBD::FK_FLOAT:
        return GridText::Kind::Real;
    case DBD::FK_STRING:
        return GridText::Kind::Text;
    default:
        return GridText::Kind::Integer;
    }
}

} // namespace

int CMPQDBCObject::ShowLayoutRecords(const LayoutSource_t& layouts)
{
    // The walk reads fields at their offsets, the string block by offset and,
    // for a guessed layout, every record: the file is read whole once.
    std::string file(reader.Size(), '\0');
    if (reader.SeekBeg(0) != 0 || reader.Read(&file[0], static_cast<int>(file.size())) != 0)
        return -1;

    LayoutChoice::FileShape_t shape;
    shape.fieldCount = header.fieldCount;
    shape.recordSize = header.recordSize;
    std::string dbdName, error, note;
    DBD::RecordLayout_t layout;
    bool found = false;
    if (const DBD::Definition_t* definition = layouts.dbd->Find(TableName(), dbdName, error)) {
        LayoutChoice::Choice_t choice = LayoutChoice::Choose(*definition, dbdName, layouts.build, shape);
        found = choice.found;
        note = choice.note;
        layout = std::move(choice.layout);
        // The build asked for has a layout that is not the file's, or none:
        // its cells would be misread, so the table is refused unless forced.
        if (found && layouts.build.IsSet() && (!choice.fits || !choice.byBuild) && !layouts.force) {
            panel->SetColumns(std::vector<GridColumn_t>());
            if (prompt)
                prompt->ShowMessage(note);
            return 0;
        }
        // Chosen by size alone: the strings must be where the layout says,
        // or the .dbd describes another table of the same size.
        if (found && !choice.byBuild && !layouts.force) {
            const std::string misfit = ContentMisfit(layout, file);
            if (!misfit.empty()) {
                found = false;
                note = dbdName + ": the layout of builds " + choice.builds + " has the file's size, but " + misfit;
            }
        }
    } else {
        note = error;
        // A .dbd that does not read: the file and line, and the columns inferred.
        if (error.compare(0, dbdName.size() + 1, dbdName + " ") == 0 && prompt)
            prompt->ShowStatus(error);
    }
    if (!found) {
        layout = LayoutInference::Infer(file, header);
        note += "; columns inferred";
    }

    std::vector<GridColumn_t> columns;
    columns.reserve(layout.fields.size());
    for (const DBD::Field_t& field : layout.fields)
        columns.push_back({field.title, KindOf(field.kind), field.key, field.references});
    panel->SetLayoutNote(note);
    panel->SetColumns(columns);
    WalkLayout(layout, file);
    return 0;
}

std::string CMPQDBCObject::ContentMisfit(const DBD::RecordLayout_t& layout, const std::string& file) const
{
    const int64_t headerSize = header.GetSize();
    const int64_t records = std::max<int64_t>(header.recordCount, 0);
    const int64_t stride = header.recordSize;
    if (stride <= 0 || headerSize + records * stride > static_cast<int64_t>(file.size()))
        return std::string();   // too short to judge; the walk reports the damage
    // What the records themselves suggest, column by column of 4 bytes.
    const DBD::RecordLayout_t inferred = LayoutInference::Infer(file, header);
    std::map<int64_t, DBD::FieldKind> guessed;
    int64_t offset = 0;
    for (const DBD::Field_t& field : inferred.fields) {
        if (field.bytes == 4)
            guessed[offset] = field.kind;
        offset += field.bytes;
    }
    const CStringBlock strings(file, headerSize + records * stride);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
    offset = 0;
    for (const DBD::Field_t& field : layout.fields) {
        const int64_t at = offset;
        offset += field.bytes;
        if (field.bytes != 4)
            continue;
        if (field.kind == DBD::FK_STRING || field.kind == DBD::FK_FLOAT) {
            bool onlyZeroOrOne = true, anyOne = false;
            for (int64_t r = 0; r < records; ++r) {
                const unsigned char* p = bytes + headerSize + r * stride + at;
                const uint32_t value =
                    uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                float number;
                std::memcpy(&number, &value, 4);
                // Small integers read as floats are denormals; no float column holds them.
                if (field.kind == DBD::FK_FLOAT && value != 0 && value != 0x80000000u &&
                    (!std::isfinite(number) || std::fabs(number) < 1e-30f))
                    return "its float column " + field.title + " holds no floats (row " + std::to_string(r + 1) + ")";
                if (field.kind == DBD::FK_STRING && !strings.IsStringStart(value, header.stringSize))
                    return "its string column " + field.title + " holds no string offsets (row " +
                           std::to_string(r + 1) + ")";
                onlyZeroOrOne = onlyZeroOrOne && value <= 1;
                anyOne = anyOne || value == 1;
            }
            // Offset 1 starts the first string of every block: a column of
            // 0 and 1 only is a flag, unless the table is too small to say.
            if (field.kind == DBD::FK_STRING && records > 2 && onlyZeroOrOne && anyOne)
                return "its string column " + field.title + " holds only 0 and 1";
            continue;
        }
        auto guess = guessed.find(at);
        if (guess == guessed.end())
            continue;
        if (guess->second == DBD::FK_STRING)
            return "its column " + field.title + " holds string offsets";
        if (guess->second == DBD::FK_FLOAT)
            return "its column " + field.title + " holds floats";
    }
    return std::string();
}

void CMPQDBCObject::WalkLayout(const DBD::RecordLayout_t& layout, const std::string& file)
{
    const int64_t size = static_cast<int64_t>(file.size());
    const int64_t headerSize = header.GetSize();
    const int64_t available = std::max<int64_t>(0, size - headerSize);
    const int64_t layoutSize = layout.RecordSize();
    // Records lie recordSize apart whatever the layout says, so a layout that
    // disagrees shows each record from its start; no more rows than the file
    // can hold records of either size.
    const int64_t stride = header.recordSize > 0 ? header.recordSize : layoutSize;
    int64_t rows = std::max<int64_t>(header.recordCount, 0);
    rows = std::min(rows, available / std::max<int64_t>({stride, layoutSize, 1}));
    if (layout.fields.empty())
        rows = 0;
    CStringBlock strings(file, headerSize + std::max<int64_t>(header.recordCount, 0) * int64_t(header.recordSize));
    std::string damage = layout.fields.empty() ? std::string() : ShortNote(rows);
    bool badString = false;

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::string text;
    for (int64_t i = 0; i < rows; ++i) {
        panel->AppendRow();
        int64_t position = headerSize + i * stride;
        for (size_t j = 0; j < layout.fields.size(); ++j) {
            const DBD::Field_t& field = layout.fields[j];
            if (position + field.bytes > size) {
                text = "#ERROR";
            } else {
                uint64_t value = 0;
                for (int k = field.bytes - 1; k >= 0; --k)
                    value = value << 8 | bytes[position + k];
                switch (field.kind) {
                case DBD::FK_INT: {
                    const int shift = 64 - 8 * field.bytes;
                    NumberText::AssignSigned(text, static_cast<int64_t>(value << shift) >> shift);
                    break;
                }
                case DBD::FK_UINT:
                    NumberText::AssignUnsigned(text, value);
                    break;
                case DBD::FK_FLOAT: {
                    const uint32_t bits = static_cast<uint32_t>(value);
                    float number;
                    std::memcpy(&number, &bits, 4);
                    panel->SetFloatCell(static_cast<int>(i), static_cast<int>(j), number);
                    position += field.bytes;
                    continue;
                }
                case DBD::FK_STRING: {
                    std::string_view found;
                    if (strings.Get(static_cast<uint32_t>(value), found)) {
                        text.assign(found.data(), found.size());
                    } else {
                        if (!badString)
                            AddNote(damage, BadStringNote(i, static_cast<int64_t>(j)));
                        badString = true;
                        text = "#ERROR";
                    }
                    break;
                }
                }
            }
            panel->SetCell(static_cast<int>(i), static_cast<int>(j), text);
            position += field.bytes;
        }
    }
    ReportDamage(damage);
}
