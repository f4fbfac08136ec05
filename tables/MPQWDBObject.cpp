#include "MPQWDBObject.h"

#include "Field.h"
#include "FloatField.h"
#include "MPQDBCFieldManager.h"
#include "StringField.h"
#include "UserPrompt.h"

#include <climits>
#include <vector>

CMPQWDBObject::CMPQWDBObject(CUserPrompt* prompt) : CMPQTableObject(KIND_WDB, prompt) {}

CMPQWDBObject::~CMPQWDBObject() = default;

int CMPQWDBObject::ShowRecords(const CMPQDBCFieldManager& fieldManager)
{
    if (panel == nullptr)
        return 0;
    const DBCField::FieldMap* fields = fieldManager.Find(TableName());
    if (fields == nullptr) {
        // No grid for this file: the previous file's rows may not stay under its name.
        panel->SetColumns(DBCField::FieldMap());
        if (prompt)
            prompt->ShowMessage("WDB field is NOT defined.");
        return 0;
    }
    panel->SetColumns(*fields);
    reader.SeekBeg(header.GetSize());

    const size_t count = fields->size();
    // A definition without fields reads nothing: there are no entries to show.
    if (count == 0)
        return 0;
    std::vector<DBCField::CField*> byIndex(count, nullptr);
    for (const auto& field : *fields)
        if (field.first >= 0 && static_cast<size_t>(field.first) < count)
            byIndex[static_cast<size_t>(field.first)] = field.second;

    const int64_t size = reader.Size();
    const bool framed = Framed();
    reader.SeekBeg(header.GetSize());
    DBCField::CStringField::BeginWalks(byIndex, false);
    std::string text;
    std::string damage;
    int row = 0;
    int64_t start = header.GetSize();
    while (reader.IsGood() && row < INT_MAX) {
        // Nothing left, or the end marker: the walk is over without an empty row.
        if (start >= size)
            break;
        int64_t end = size;   // where this entry's bytes end
        if (framed) {
            uint32_t id = 0, length = 0;
            reader.Read(id);
            reader.Read(length);
            if (id == 0 && length == 0)
                break;
            end = start + 8 + length;
            reader.SeekBeg(static_cast<int>(start));
        }
        panel->AppendRow();
        bool cut = false;
        for (size_t i = 0; i < count; ++i) {
            DBCField::CField* field = byIndex[i];
            if (field == nullptr) {
                if (prompt)
                    prompt->ShowMessage("Field is NOT defined.");
                DBCField::CStringField::EndWalks(byIndex);
                return 0;
            }
            if (field->fieldType == DBCField::FT_AMOUNT) {
                int32_t value = -1;
                if (field->GetValue(value, text, reader, 20, 0) != 0) {
                    text = "#ERROR";
                } else {
                    const int64_t skip = (static_cast<int64_t>(value) + 1) * field->info.skipByte;
                    if (skip < INT_MIN || skip > INT_MAX)
                        reader.SeekBeg(-1);   // beyond any file the reader can address
                    else
                        reader.SeekCur(static_cast<int>(skip));
                }
            } else if (field->fieldType == DBCField::FT_FLOAT) {
                float number = 0.0f;
                if (DBCField::CFloatField::GetFloat(number, reader) == 0 && reader.Tell() <= end) {
                    panel->SetFloatCell(row, static_cast<int>(i), number);
                    continue;
                }
                text = "#ERROR";
            } else if (field->GetText(text, reader, 20, 0) != 0) {
                text = "#ERROR";
            }
            // A field that reads into the next entry belongs to no entry.
            if (!reader.IsGood() || reader.Tell() > end)
                text = "#ERROR";
            cut = cut || text == "#ERROR";
            panel->SetCell(row, static_cast<int>(i), text);
        }
        // An entry shorter than its definition is the definition's fault
        // (its cells say #ERROR); a file that ends inside one is damaged.
        if (cut && damage.empty() && (!reader.IsGood() || end > size))
            damage = "the file ends inside entry " + std::to_string(row + 1);
        ++row;
        if (framed) {
            // Each entry's stored length says where the next one starts,
            // whatever the definition read.
            if (end > size)
                break;
            start = end;
            reader.SeekBeg(static_cast<int>(start));
            continue;
        }
        // An entry that took no bytes (amounts below -1 seek back, string
        // fields return to offset 24) would repeat for ever: stop there.
        const int64_t next = reader.Tell();
        if (reader.IsGood() && next <= start)
            break;
        start = next;
    }
    if (!damage.empty() && prompt)
        prompt->ShowStatus("Damaged WDB file: " + damage + ".");
    DBCField::CStringField::EndWalks(byIndex);
    return 0;
}

bool CMPQWDBObject::Framed()
{
    // Client caches frame each entry: its id, the length of what follows,
    // then that many bytes; an id and length of 0 end the file. A file whose
    // frames chain exactly to that marker or to its end is read frame by frame.
    const int64_t size = reader.Size();
    int64_t position = header.GetSize();
    if (reader.SeekBeg(static_cast<int>(position)) != 0)
        return false;
    int frames = 0;
    while (position + 8 <= size) {
        uint32_t id = 0, length = 0;
        if (reader.SeekBeg(static_cast<int>(position)) != 0 || reader.Read(id) != 0 || reader.Read(length) != 0)
            return false;
        if (id == 0 && length == 0)
            return true;
        position += 8 + static_cast<int64_t>(length);
        if (position <= size)
            ++frames;
    }
    // Chained to the end; or cut short after frames enough not to be chance.
    return (frames > 0 && position == size) || frames >= 2;
}
