#pragma once
#include "ByteView.h"
#include "PlacementTypes.h"

namespace World {

// The placement records tiles and map indexes share: a model (MDDF, 36
// bytes) and a building (MODF, 64 bytes). The name is left to the caller,
// which knows which name list the index points into.
namespace PlacementRecords {

const size_t ModelSize = 36;
const size_t BuildingSize = 64;

ModelPlacement_t Model(const CByteView& record);
BuildingPlacement_t Building(const CByteView& record);

} // namespace PlacementRecords
} // namespace World
