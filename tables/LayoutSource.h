#pragma once
#include "DbdBuild.h"

class CDbdLibrary;

// Where a DBC walk finds a layout when no XML definition names the table: a
// folder of .dbd files and the client build the tables come from (the zero
// build: unknown, the layout is chosen by size).
struct LayoutSource_t {
    const CDbdLibrary* dbd = nullptr;
    DBD::Build_t build;
    // Show the layout of the build even where its record size is not the
    // file's, or the layout that fits when the build has none; otherwise
    // such a table is refused with a message.
    bool force = false;
};
