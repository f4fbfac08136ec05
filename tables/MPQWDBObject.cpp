#include "MPQWDBObject.h"

#include "Field.h"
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

    DBCField::CStringField::BeginWalks(byIndex, false);
    std::string text;
    int row = 0;
    while (reader.IsGood() && row < INT_MAX) {
        const int64_t start = reader.Tell();
        panel->AppendRow();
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
            } else if (field->GetText(text, reader, 20, 0) != 0) {
                text = "#ERROR";
            }
            panel->SetCell(row, static_cast<int>(i), text);
        }
        ++row;
        // An entry that took no bytes (amounts below -1 seek back, string
        // fields return to offset 24) would repeat for ever: stop there.
        if (reader.IsGood() && reader.Tell() <= start)
            break;
    }
    DBCField::CStringField::EndWalks(byIndex);
    return 0;
}
