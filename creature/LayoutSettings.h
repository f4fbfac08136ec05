#pragma once
#include "DbdBuild.h"

class CDbdLibrary;

// Where the client tables get their layouts: a user's .dbd folder first
// (when set and holding the table's file), else the layouts the program
// carries; build picks among them (the zero build: by the file's shape).
struct LayoutSettings_t {
    const CDbdLibrary* dbd = nullptr;
    DBD::Build_t build;
};
