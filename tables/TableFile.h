#pragma once
#include <string>
#include <vector>

class CDBCGridSink;
class CWDBGridSink;
class CMPQDBCFieldManager;
class CUserPrompt;
struct LayoutSource_t;

// Shows one local table file in a grid sink, the way the viewer's show
// operations drive the DBC and WDB data objects.
namespace TableFile {

enum Kind { TF_NONE, TF_DBC, TF_WDB };

// By suffix, any letter case: ".dbc" or ".wdb".
Kind KindOfName(const std::string& name);

// Open, header, records: the one sequence the viewer, the command-line
// companion and the tests drive a table page with. -1 when the file cannot be
// opened or read or its header is short; 0 otherwise, also when prompt was
// given a message instead of a grid. layouts, where given, lays out DBC
// tables that no XML definition names.
int Show(Kind kind, const std::string& localPath, bool deleteOnClose, const CMPQDBCFieldManager& fieldManager,
         CDBCGridSink* dbcGrid, CWDBGridSink* wdbGrid, CUserPrompt* prompt,
         const LayoutSource_t* layouts = nullptr);

// Show over an entry's bytes: nothing is written to disk. The definitions
// are looked up by the entry name's last part.
int ShowBytes(Kind kind, const std::string& entryName, std::vector<unsigned char> bytes,
              const CMPQDBCFieldManager& fieldManager, CDBCGridSink* dbcGrid, CWDBGridSink* wdbGrid,
              CUserPrompt* prompt, const LayoutSource_t* layouts = nullptr);

} // namespace TableFile
