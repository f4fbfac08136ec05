#include "MPQWMOObject.h"

#include "EntrySource.h"
#include "WmoReader.h"
#include "WorldDrawList.h"
#include "WorldPieces.h"
#include "WorldSinks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

bool ReadEntry(CEntrySource& source, const std::string& name, std::vector<uint8_t>& bytes)
{
    TResult<CEntrySource::Bytes_t> read = source.Read(name);
    if (!read)
        return false;
    bytes = std::move(read.Value());
    return true;
}

// The group's number in its file name: "X_012.wmo" gives 12.
uint32_t GroupNumber(const std::string& name)
{
    const size_t dot = name.size() - 4;
    return static_cast<uint32_t>(std::stoul(name.substr(dot - 3, 3)));
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

CMPQWMOObject::CMPQWMOObject(std::shared_ptr<CEntrySource> source) : source(std::move(source)) {}

int CMPQWMOObject::Open(const std::string& entryName, std::string& error)
{
    building = World::Wmo_t();
    onlyGroup = -1;
    if (!source) {
        error = "nothing is open";
        return -1;
    }
    std::string rootName = entryName;
    std::vector<uint8_t> bytes;
    const World::EntryBytes groups = [this](const std::string& name, std::vector<uint8_t>& out) {
        return ReadEntry(*source, name, out);
    };
    if (World::CWmoReader::IsGroupFileName(entryName)) {
        rootName = entryName.substr(0, entryName.size() - 8) + entryName.substr(entryName.size() - 4);
        if (!source->Exists(rootName)) {
            // Alone: no materials, no doodads.
            if (!ReadEntry(*source, entryName, bytes)) {
                error = "cannot read " + entryName;
                return -1;
            }
            World::Result<World::WmoGroup_t> group = World::CWmoReader::ReadGroup(bytes.data(), bytes.size());
            if (!group.Ok()) {
                error = group.error;
                return -1;
            }
            group.value.name = entryName;
            building.groups.push_back(std::move(group.value));
            building.groupIndices.push_back(0);
            building.skipped.push_back("the building's root " + rootName + " (not found)");
            return 0;
        }
    }
    if (!ReadEntry(*source, rootName, bytes)) {
        error = "cannot read " + rootName;
        return -1;
    }
    World::Result<World::Wmo_t> read = World::CWmoReader::Read(rootName, bytes.data(), bytes.size(), groups);
    if (!read.Ok()) {
        error = read.error;
        return -1;
    }
    building = std::move(read.value);
    if (rootName != entryName) {
        const uint32_t number = GroupNumber(entryName);
        for (size_t g = 0; g < building.groupIndices.size(); ++g)
            if (building.groupIndices[g] == number)
                onlyGroup = static_cast<int>(g);
    }
    return 0;
}

std::vector<std::string> CMPQWMOObject::GroupNames() const
{
    std::vector<std::string> names;
    for (size_t g = 0; g < building.groups.size(); ++g) {
        const std::string& name = building.groups[g].name;
        names.push_back(name.empty() ? "group " + std::to_string(building.groupIndices[g]) : name);
    }
    return names;
}

std::unique_ptr<CWorldDrawList> CMPQWMOObject::Build(size_t doodadSet, std::string& status) const
{
    auto list = std::make_unique<CWorldDrawList>();
    CWorldPieces pieces(source, *list);
    for (uint32_t mesh : pieces.BuildingMeshes(building, true))
        list->AddInstance(mesh, glm::mat4(1.0f));
    unsigned placed = 0, wanted = 0;
    if (doodadSet < building.root.doodadSets.size()) {
        const World::WmoDoodadSet_t& set = building.root.doodadSets[doodadSet];
        for (uint32_t i = set.first; i < set.first + set.count && i < building.root.doodads.size(); ++i) {
            const World::WmoDoodad_t& doodad = building.root.doodads[i];
            ++wanted;
            const int mesh = pieces.Model(doodad.model);
            if (mesh < 0)
                continue;
            const glm::quat turn(Finite(doodad.rotation[3]), Finite(doodad.rotation[0]), Finite(doodad.rotation[1]),
                                 Finite(doodad.rotation[2]));
            glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(Finite(doodad.position[0]),
                                                                         Finite(doodad.position[1]),
                                                                         Finite(doodad.position[2])));
            place = place * glm::mat4_cast(glm::normalize(turn)) * glm::scale(glm::mat4(1.0f), glm::vec3(Finite(doodad.scale)));
            list->AddInstance(static_cast<uint32_t>(mesh), place);
            ++placed;
        }
    }
    status = std::to_string(building.groups.size()) + (building.groups.size() == 1 ? " group, " : " groups, ") +
             std::to_string(placed) + " of " + std::to_string(wanted) + " doodads drawn";
    if (!building.skipped.empty())
        status += "; left out: " + building.skipped.front() +
                  (building.skipped.size() > 1 ? " and " + std::to_string(building.skipped.size() - 1) + " more" : "");
    const std::string missing = pieces.MissingText();
    if (!missing.empty())
        status += "; " + missing;
    return list;
}

int CMPQWMOObject::Show(size_t doodadSet)
{
    if (panel == nullptr)
        return -1;
    std::vector<std::string> sets;
    for (const World::WmoDoodadSet_t& set : building.root.doodadSets)
        sets.push_back(set.name.empty() ? "set " + std::to_string(sets.size()) : set.name);
    std::vector<bool> shown(building.groups.size(), onlyGroup < 0);
    if (onlyGroup >= 0)
        shown[static_cast<size_t>(onlyGroup)] = true;
    // The page keeps the building while it shows it, to show another set.
    std::shared_ptr<CMPQWMOObject> self = shared_from_this();
    CBuildingSink* sink = panel;
    panel->ShowBuildingParts(GroupNames(), shown, sets, doodadSet, [self, sink](size_t set) {
        std::string status;
        std::unique_ptr<CWorldDrawList> list = self->Build(set, status);
        sink->ShowWorld(std::move(list), status);
    });
    std::string status;
    std::unique_ptr<CWorldDrawList> list = Build(doodadSet, status);
    panel->ShowWorld(std::move(list), status);
    return 0;
}
