/*
 * Picks a table kind from a name's suffix and drives the matching data object through open, header
 * and records into its grid. Show and ShowBytes differ only in the opener they hand to Walk. The
 * table object is a local of Walk, and a failed open or header ends the sequence with -1.
 */
#include "TableFile.h"

#include "MPQDBCObject.h"
#include "MPQWDBObject.h"

namespace TableFile {

Kind KindOfName(const std::string& name)
{
    // For a shorter name size() - 4 would wrap round and substr would throw.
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

namespace {

// Open, header, records; open reads the file or the bytes into the table.
template <class Opener>
int Walk(Kind kind, Opener open, const CMPQDBCFieldManager& fieldManager, CDBCGridSink* dbcGrid,
         CWDBGridSink* wdbGrid, CUserPrompt* prompt, const LayoutSource_t* layouts)
{
    // A kind whose own sink is null falls through to the final -1, even when the other sink is
    // given.
    if (kind == TF_DBC && dbcGrid) {
        CMPQDBCObject table(prompt);
        if (open(table) != 0)
            return -1;
        table.Attach(dbcGrid);
        if (table.ShowHeader() != 0)
            return -1;
        return table.ShowRecords(fieldManager, layouts);
    }
    if (kind == TF_WDB && wdbGrid) {
        CMPQWDBObject table(prompt);
        if (open(table) != 0)
            return -1;
        table.Attach(wdbGrid);
        if (table.ShowHeader() != 0)
            return -1;
        return table.ShowRecords(fieldManager);
    }
    return -1;
}

} // namespace

int Show(Kind kind, const std::string& localPath, bool deleteOnClose, const CMPQDBCFieldManager& fieldManager,
         CDBCGridSink* dbcGrid, CWDBGridSink* wdbGrid, CUserPrompt* prompt, const LayoutSource_t* layouts)
{
    return Walk(
        kind, [&](CMPQFileObject& table) { return table.Open(localPath, deleteOnClose); }, fieldManager, dbcGrid,
        wdbGrid, prompt, layouts);
}

int ShowBytes(Kind kind, const std::string& entryName, std::vector<unsigned char> bytes,
              const CMPQDBCFieldManager& fieldManager, CDBCGridSink* dbcGrid, CWDBGridSink* wdbGrid,
              CUserPrompt* prompt, const LayoutSource_t* layouts)
{
    // Walk runs the opener at most once, so this call's own copy of the bytes can be moved out.
    return Walk(
        kind, [&](CMPQFileObject& table) { return table.OpenBytes(entryName, std::move(bytes)); }, fieldManager,
        dbcGrid, wdbGrid, prompt, layouts);
}

} // namespace TableFile
