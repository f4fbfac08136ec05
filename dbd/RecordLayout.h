#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace DBD {

// How one stored field reads as a cell.
enum FieldKind { FK_INT, FK_UINT, FK_FLOAT, FK_STRING };

struct Field_t {
    Field_t(std::string title = std::string(), FieldKind kind = FK_INT, int bytes = 4)
        : title(std::move(title)), kind(kind), bytes(bytes)
    {
    }

    std::string title;
    FieldKind kind = FK_INT;
    int bytes = 4;   // 1, 2, 4 or 8; floats and string offsets are 4
    bool key = false;            // the record's id ($id$)
    std::string references;      // "Map(ID)" for a foreign key int<Map::ID>; empty when none
};

// The fields of one record in file order, as a table walk reads them.
struct RecordLayout_t {
    std::vector<Field_t> fields;

    // What a DBC header counts: one per field, two for a 64-bit one.
    int64_t FieldCount() const;
    int64_t RecordSize() const;
};

} // namespace DBD
