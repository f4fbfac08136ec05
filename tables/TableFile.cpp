#include "TableFile.h"

#include "MPQDBCObject.h"
#include "MPQWDBObject.h"

namespace TableFile {

Kind KindOfName(const std::string& name)
{
    if (name.size() < 4)
        return TF_NONE;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (suffix == ".dbc")
        return TF_DBC;
    if (suffix == ".wdb")
        return TF_WDB;
    return TF_NONE;
}

int Show(Kind kind, const std::string& localPath, bool deleteOnClose, const CMPQDBCFieldManager& fieldManager,
         CDBCGridSink* dbcGrid, CWDBGridSink* wdbGrid, CUserPrompt* prompt, const LayoutSource_t* layouts)
{
    if (kind == TF_DBC && dbcGrid) {
        CMPQDBCObject table(prompt);
        if (table.Open(localPath, deleteOnClose) != 0)
            return -1;
        table.Attach(dbcGrid);
        if (table.ShowHeader() != 0)
            return -1;
        return table.ShowRecords(fieldManager, layouts);
    }
    if (kind == TF_WDB && wdbGrid) {
        CMPQWDBObject table(prompt);
        if (table.Open(localPath, deleteOnClose) != 0)
            return -1;
        table.Attach(wdbGrid);
        if (table.ShowHeader() != 0)
            return -1;
        return table.ShowRecords(fieldManager);
    }
    return -1;
}

} // namespace TableFile
