#pragma once
#include <map>
#include <string>

#include "Field.h"
#include "FieldMap.h"

// Every loaded table definition, by table file name (byte-wise, case-sensitive).
// Owns the field objects; callers borrow a field map for one call chain.
class CMPQDBCFieldManager {
public:
    struct DBCField_t {
        bool enabled = true;
        std::string note;
        DBCField::FieldMap fields;
    };

    CMPQDBCFieldManager() = default;
    virtual ~CMPQDBCFieldManager();
    CMPQDBCFieldManager(const CMPQDBCFieldManager&) = delete;
    CMPQDBCFieldManager& operator=(const CMPQDBCFieldManager&) = delete;

    int Load(const std::string& path, bool clearFirst);
    int LoadDefinitionFile(const std::string& path);
    void Clear();

    // The table's fields, or null when it is unknown or switched off.
    const DBCField::FieldMap* Find(const std::string& fileName) const;
    // Also finds switched-off tables; reports their flag and note.
    const DBCField::FieldMap* Find(const std::string& fileName, bool& enabled, std::string& note) const;
    int SetEnabled(const std::string& fileName, bool enabled);

    // A new field of the keyword's type, or null for no position, no type or an unknown type.
    static DBCField::CField* CreateField(const DBCField::FieldInfo_t& info);

    // All tables in name order, for the field definition dialog.
    const std::map<std::string, DBCField_t>& Tables() const { return tables; }

private:
    static void DeleteFields(DBCField::FieldMap& fields);

    std::map<std::string, DBCField_t> tables;
};
