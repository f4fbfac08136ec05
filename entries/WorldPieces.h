#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WmoTypes.h"

class CEntrySource;
class CWorldDrawList;

// Fetches what world files place into a draw list through an entry source:
// each model once however often it is placed (its placements become
// instances of one mesh), each picture once, a building's groups as meshes.
// What cannot be had is noted for the status line, never fatal.
class CWorldPieces {
public:
    CWorldPieces(std::shared_ptr<CEntrySource> source, CWorldDrawList& list);

    // The mesh of the model (an .mdx or .mdl name is read as its .m2), or
    // -1 when it cannot be read.
    int Model(const std::string& name);
    // The picture (a BLP) by name, or -1.
    int Picture(const std::string& name);
    // One mesh per group read, in the file's axes; numbered: each mesh's
    // group is its place in building.groups (for the view's switches).
    std::vector<uint32_t> BuildingMeshes(const World::Wmo_t& building, bool numbered);
    // The building by name, read with its groups, its meshes made once; an
    // empty list when the root cannot be read.
    const std::vector<uint32_t>& Building(const std::string& name);

    // Names that could not be had, each once, in the order met.
    const std::vector<std::string>& Missing() const { return missing; }
    // "N models not found (a, b, ...)" style words; empty when nothing was missing.
    std::string MissingText() const;

    // Reads an entry whole; false when the source has no such entry.
    bool Read(const std::string& name, std::vector<uint8_t>& bytes);

private:
    void Miss(const std::string& name);

    std::shared_ptr<CEntrySource> source;
    CWorldDrawList& list;
    std::map<std::string, int> models;
    std::map<std::string, int> pictures;
    std::map<std::string, std::vector<uint32_t>> buildings;
    std::vector<std::string> missing;
};
