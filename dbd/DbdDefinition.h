#pragma once
#include <map>
#include <string>
#include <vector>

#include "DbdBuild.h"

namespace DBD {

enum ColumnType { CT_INT, CT_UINT, CT_FLOAT, CT_STRING, CT_LOCSTRING };

// One line of the COLUMNS block: "int<Map::ID> CorpseMapID? // comment".
struct Column_t {
    ColumnType type = CT_INT;
    std::string name;
    std::string foreignTable;    // "Map" for int<Map::ID>; empty when none
    std::string foreignColumn;   // "ID"
    bool verified = true;        // false when the name ends in "?"
    std::string comment;
};

// One column line of a version definition: "$noninline,id$ID<u32>[2] // comment".
struct Entry_t {
    std::string name;            // as in COLUMNS
    bool id = false;
    bool relation = false;
    bool nonInline = false;      // not stored in the record
    int bits = 0;                // 8, 16, 32 or 64; 0 when not given
    bool isUnsigned = false;
    int arrayLength = 0;         // 0: not an array
    std::string comment;
    int line = 0;
};

// One version definition: the builds (and layout hashes) it describes and its columns in record order.
struct Layout_t {
    std::vector<std::string> layoutHashes;
    std::vector<BuildRange_t> builds;
    std::string comment;
    std::vector<Entry_t> entries;
    int line = 0;                // where it starts in the file

    // The newest build it names (the zero build when it names none).
    Build_t Newest() const;
    bool Contains(const Build_t& build) const;
};

// A whole .dbd file.
struct Definition_t {
    std::vector<Column_t> columns;
    std::map<std::string, size_t> columnIndex;   // name -> index into columns
    std::vector<Layout_t> layouts;

    const Column_t* FindColumn(const std::string& name) const;
};

} // namespace DBD
