#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace World {

// A model placed on a terrain tile (MDDF). Position and rotation are in the
// placement axes the file uses (Y up; see CWorldAxes), rotation in degrees.
struct ModelPlacement_t {
    std::string model;
    uint32_t nameIndex = 0;
    uint32_t uniqueId = 0;
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    float scale = 1.0f;   // stored as 1024 = 1.0
    uint16_t flags = 0;
};

// A building placed on a tile or as a map's global building (MODF).
struct BuildingPlacement_t {
    std::string model;
    uint32_t nameIndex = 0;
    uint32_t uniqueId = 0;
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    uint16_t flags = 0;
    uint16_t doodadSet = 0;
    uint16_t nameSet = 0;
};

} // namespace World
