#pragma once
#include <string>
#include <vector>

#include "DbdBuild.h"
#include "RecordLayout.h"

// The record layouts the program carries for the client tables it reads
// itself, so that a client's tables work without any setting. Written as
// compact column lists (name, kind, array length); fields are titled as a
// .dbd layout expands them ("TextureVariation[0]").
namespace BuiltinLayouts {

struct Known_t {
    std::string table;        // "CreatureDisplayInfo.dbc"
    DBD::BuildRange_t builds;
    DBD::RecordLayout_t layout;
};

// Every layout carried, in the order they are tried.
const std::vector<Known_t>& All();

// The layout for a table file (its name without folder, any letter case):
// with a build, the one whose builds contain it; without, the newest whose
// shape is the file's. Null when none applies.
const Known_t* Find(const std::string& tableFile, const DBD::Build_t& build, int64_t fieldCount,
                    int64_t recordSize);

// The layouts carried for a table file; empty when the program knows none.
std::vector<const Known_t*> ForTable(const std::string& tableFile);

} // namespace BuiltinLayouts
