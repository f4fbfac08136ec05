#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "EntrySource.h"
#include "LayoutSettings.h"

// The names of a model's animations: each sequence's animation id named from
// the client's AnimationData table ("Stand"), else from the standard names the
// program knows for the client's build, else "Anim<id>"; further variations of
// an id count on: "Stand 2", "Stand 3".
class CAnimationNames {
public:
    enum Source { AN_TABLE, AN_STANDARD, AN_NONE };

    // One sequence of a model: its animation id and variation index.
    struct Sequence_t {
        uint32_t id = 0;
        uint32_t variation = 0;
    };

    static const char* const TableEntry;   // "DBFilesClient\\AnimationData.dbc"

    // Until Load: the standard names of the carried build.
    CAnimationNames();

    // Takes the names from the client's table when entries hold it. 0 also
    // when they do not (the standard names for settings' build then serve:
    // those of the build the program knows, or none for another build); -1
    // with error when the table is there but cannot be read or laid out (the
    // standard names serve then too).
    int Load(CEntrySource& entries, const LayoutSettings_t& settings, std::string& error);

    Source From() const { return source; }
    // The name of an animation id: "Stand", or "Anim<id>" for one without a name.
    std::string Name(uint32_t id) const;
    // The sequences' names, in their order: the first of an id (lowest
    // variation) by the id's name, the next ones "Name 2", "Name 3", ...
    std::vector<std::string> Names(const std::vector<Sequence_t>& sequences) const;

private:
    void UseStandard(const DBD::Build_t& build);

    Source source = AN_STANDARD;
    std::map<uint32_t, std::string> table;
};
