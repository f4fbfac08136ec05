#include "MPQDBCFieldManager.h"

#include "AmountField.h"
#include "BitField.h"
#include "ByteField.h"
#include "CStringField.h"
#include "FloatField.h"
#include "IntegerField.h"
#include "StringField.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Decimal from the start of the text: leading white space and one sign, up to
// the first other character; no digit gives 0. Saturates instead of overflowing.
int32_t LeadingInteger(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1)
            value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int32_t>(value);
}

DBCField::FieldInfo_t ReadFieldInfo(const TiXmlElement& element)
{
    DBCField::FieldInfo_t info;
    if (const char* text = element.GetText())
        info.title = text;
    if (const char* position = element.Attribute("position")) {
        info.position = LeadingInteger(position);
        if (info.title.empty())
            info.title = std::string("Undef_") + position;
    }
    if (const char* type = element.Attribute("type"))
        info.typeName = type;
    if (const char* size = element.Attribute("size"))
        info.size = LeadingInteger(size);
    if (const char* skip = element.Attribute("skipbyte"))
        info.skipByte = LeadingInteger(skip);
    return info;
}

} // namespace

CMPQDBCFieldManager::~CMPQDBCFieldManager()
{
    Clear();
}

int CMPQDBCFieldManager::Load(const std::string& path, bool clearFirst)
{
    if (clearFirst)
        Clear();
    return LoadDefinitionFile(path);
}

int CMPQDBCFieldManager::LoadDefinitionFile(const std::string& path)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str()))
        return -1;
    const TiXmlElement* root = document.RootElement();
    if (root != nullptr && std::strcmp(root->Value(), "Definition") == 0) {
        // The WDBX Editor's definitions, told apart by their root element.
        auto newTable = [this](const std::string& name, const std::string& note) -> DBCField::FieldMap& {
            // A later definition of a name replaces the earlier one whole.
            auto old = tables.find(name);
            if (old != tables.end()) {
                DeleteFields(old->second.fields);
                tables.erase(old);
            }
            DBCField_t& entry = tables[name];
            entry.enabled = true;
            entry.note = note;
            return entry.fields;
        };
        for (const TiXmlElement* table = root->FirstChildElement("Table"); table;
             table = table->NextSiblingElement("Table")) {
            const char* nameText = table->Attribute("Name");
            if (nameText == nullptr || *nameText == '\0')
                continue;
            // The client's caches are the tables named ...Cache, kept in
            // lower-case files (CreatureCache: creaturecache.wdb); the others are
            // DBC tables. A cache entry is framed by its id and its length.
            std::string name = nameText;
            const bool cache = name.size() > 5 && name.compare(name.size() - 5, 5, "Cache") == 0;
            if (cache) {
                for (char& c : name)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
            }
            const char* build = table->Attribute("Build");
            DBCField::FieldMap& fields = newTable(name + (cache ? ".wdb" : ".dbc"),
                                                  std::string("WDBX Editor definition") +
                                                      (build ? std::string(", build ") + build : std::string()));
            int32_t position = 0;
            auto add = [&](const std::string& title, const char* type) {
                DBCField::FieldInfo_t info;
                info.title = title;
                info.position = position++;
                info.typeName = type;
                fields[info.position] = CreateField(info);
            };
            bool first = true;
            for (const TiXmlElement* field = table->FirstChildElement("Field"); field;
                 field = field->NextSiblingElement("Field")) {
                const char* generated = field->Attribute("AutoGenerate");
                if (generated && std::strcmp(generated, "true") == 0)
                    continue;   // made by the editor, not stored in the file
                const char* fieldName = field->Attribute("Name");
                const std::string title = fieldName ? fieldName : "Field_" + std::to_string(position);
                const std::string type = field->Attribute("Type") ? field->Attribute("Type") : "int";
                const char* arraySize = field->Attribute("ArraySize");
                const int count = arraySize ? std::max(1, std::min(LeadingInteger(arraySize), 4096)) : 1;
                for (int i = 0; i < count; ++i) {
                    const std::string element = count > 1 ? title + "[" + std::to_string(i) + "]" : title;
                    if (type == "loc" && !cache) {
                        for (int k = 0; k < 16; ++k)
                            add(element + "[" + std::to_string(k) + "]", "string");
                        add(element + "_flags", "integer");
                    } else if (type == "string" || type == "loc") {
                        add(element, cache ? "cstring" : "string");
                    } else if (type == "float") {
                        add(element, "float");
                    } else if (type == "byte" || type == "bool") {
                        add(element, "byte");
                    } else if (type == "long" || type == "ulong") {
                        add(element, "integer");
                        add(element + "_high", "integer");
                    } else {
                        add(element, "integer");
                    }
                }
                if (cache && first)
                    add("Length", "integer");   // the frame's length, after the id
                first = false;
            }
        }
        return 0;
    }
    if (root == nullptr || std::strcmp(root->Value(), "DBCFile") != 0)
        return -1;

    for (const TiXmlElement* table = root->FirstChildElement(); table; table = table->NextSiblingElement()) {
        const char* nameText = table->Attribute("name");
        if (nameText == nullptr || *nameText == '\0')
            continue;
        const std::string name = nameText;

        // A later definition of a name replaces the earlier one whole.
        auto old = tables.find(name);
        if (old != tables.end()) {
            DeleteFields(old->second.fields);
            tables.erase(old);
        }
        DBCField_t& entry = tables[name];
        entry.enabled = true;

        const TiXmlElement* note = table->FirstChildElement("Note");
        const char* noteText = note ? note->GetText() : nullptr;
        entry.note = noteText ? noteText : "[NONE]";

        const TiXmlElement* fields = table->FirstChildElement("Fields");
        if (fields == nullptr)
            continue;
        for (const TiXmlElement* field = fields->FirstChildElement("Field"); field;
             field = field->NextSiblingElement()) {
            DBCField::CField* created = CreateField(ReadFieldInfo(*field));
            if (created == nullptr)
                continue;
            DBCField::CField*& slot = entry.fields[created->info.position];
            delete slot;   // the later element at a position wins
            slot = created;
        }
    }
    return 0;
}

void CMPQDBCFieldManager::Clear()
{
    for (auto& table : tables)
        DeleteFields(table.second.fields);
    tables.clear();
}

const DBCField::FieldMap* CMPQDBCFieldManager::Find(const std::string& fileName) const
{
    auto found = tables.find(fileName);
    if (found == tables.end() || !found->second.enabled)
        return nullptr;
    return &found->second.fields;
}

const DBCField::FieldMap* CMPQDBCFieldManager::Find(const std::string& fileName, bool& enabled,
                                                    std::string& note) const
{
    auto found = tables.find(fileName);
    if (found == tables.end())
        return nullptr;
    enabled = found->second.enabled;
    note = found->second.note;
    return &found->second.fields;
}

int CMPQDBCFieldManager::SetEnabled(const std::string& fileName, bool enabled)
{
    auto found = tables.find(fileName);
    if (found == tables.end())
        return -1;
    found->second.enabled = enabled;
    return 0;
}

DBCField::CField* CMPQDBCFieldManager::CreateField(const DBCField::FieldInfo_t& info)
{
    if (info.position == -1 || info.typeName.empty())
        return nullptr;
    const std::string& type = info.typeName;
    if (type == "integer")
        return new DBCField::CIntegerField(info);
    if (type == "string")
        return new DBCField::CStringField(info);
    if (type == "float")
        return new DBCField::CFloatField(info);
    if (type == "bit")
        return new DBCField::CBitField(info);
    if (type == "byte")
        return new DBCField::CByteField(info);
    if (type == "cstring")
        return new DBCField::CCStringField(info);
    if (type == "amount")
        return new DBCField::CAmountField(info);
    return nullptr;
}

void CMPQDBCFieldManager::DeleteFields(DBCField::FieldMap& fields)
{
    for (auto& field : fields)
        delete field.second;
    fields.clear();
}
