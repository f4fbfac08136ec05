#pragma once
#include "EntryBytes.h"
#include "WmoTypes.h"
#include "WorldResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace World {

// Reads buildings (WMO version 17): the root file, each group file, and a
// whole building whose group files are found by name through an EntryBytes.
class CWmoReader {
public:
    // Groups a building may declare; more is taken for damage.
    static constexpr uint32_t MaxGroups = 512;

    static Result<WmoRoot_t> ReadRoot(const uint8_t* data, size_t size);
    static Result<WmoGroup_t> ReadGroup(const uint8_t* data, size_t size);
    // The root and every group it declares. Fails only when the root cannot
    // be read; missing or damaged groups are named in Wmo_t::skipped.
    static Result<Wmo_t> Read(const std::string& rootName, const uint8_t* data, size_t size,
                              const EntryBytes& groupFiles);

    // The name of group index's file beside the root: "X\Y.wmo" gives
    // "X\Y_000.wmo" for group 0.
    static std::string GroupFileName(const std::string& rootName, uint32_t index);
    // Whether a name is a group file's (ends in _NNN.wmo), not a root's.
    static bool IsGroupFileName(const std::string& name);
};

} // namespace World
