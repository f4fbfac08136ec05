#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "WmoTypes.h"

class CBuildingSink;
class CEntrySource;
class CWorldDrawList;

// A building (WMO) read through an entry source for the building page: its
// groups as meshes the page switches on and off, and the models of one
// doodad set placed as instances. A group file opens its building's root
// with only that group switched on (the root says what the group is made of:
// its materials); a group file without its root is shown alone.
class CMPQWMOObject : public std::enable_shared_from_this<CMPQWMOObject> {
public:
    explicit CMPQWMOObject(std::shared_ptr<CEntrySource> source);

    void Attach(CBuildingSink* sink) { panel = sink; }
    // Reads the root (or group file) and its groups; -1 with the reason.
    int Open(const std::string& entryName, std::string& error);
    // The draw list with the doodads of set (none for a set the building
    // lacks), and the status words.
    std::unique_ptr<CWorldDrawList> Build(size_t doodadSet, std::string& status) const;
    // Pushes the groups, the sets and the list of the set into the sink;
    // the object must be held by a shared_ptr (the sink keeps it to show
    // another set).
    int Show(size_t doodadSet = 0);

    const World::Wmo_t& Building() const { return building; }
    // The names the page lists for the groups ("group N" where the root names none).
    std::vector<std::string> GroupNames() const;

private:
    std::shared_ptr<CEntrySource> source;
    CBuildingSink* panel = nullptr;
    World::Wmo_t building;
    int onlyGroup = -1;   // opened from a group file: the place of that group in building.groups
};
