#pragma once
#include <string>

#include "DbdDefinition.h"
#include "RecordLayout.h"

// Picks the version definition of a .dbd file that describes one DBC table
// and says where the two disagree.
namespace LayoutChoice {

// What the table file says of its records.
struct FileShape_t {
    int64_t fieldCount = 0;
    int64_t recordSize = 0;
};

struct Choice_t {
    bool found = false;              // false: no layout applies, the caller infers one
    DBD::RecordLayout_t layout;
    std::string builds;              // the chosen version's BUILD items, as the file writes them
    bool byBuild = false;            // chosen because its BUILD lines name the build asked for
    bool fits = false;               // its field count and record size are the file's
    // One line when the choice and the file disagree (or no layout was found); empty when all agrees.
    std::string note;
};

// Limit on the fields one layout may expand to.
const int64_t MaxFields = 1 << 20;

// The stored fields of a version definition, with localized strings of
// locColumns columns; array elements titled Name[0], Name[1], ...
int Expand(const DBD::Definition_t& definition, const DBD::Layout_t& layout, int locColumns,
           DBD::RecordLayout_t& out, std::string& error);

// With a build: the version whose BUILD lines contain it, checked against the
// file. Otherwise, or when none contains it: the newest version whose size
// fits the file's field count and record size. dbdName names the file in
// notes. Whether a layout that disagrees with the file, or that stands in
// for the build asked for, may be shown is the caller's decision.
Choice_t Choose(const DBD::Definition_t& definition, const std::string& dbdName, const DBD::Build_t& build,
                const FileShape_t& shape);

} // namespace LayoutChoice
