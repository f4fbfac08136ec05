#include "PlacementRecords.h"

namespace World {
namespace PlacementRecords {

ModelPlacement_t Model(const CByteView& p)
{
    ModelPlacement_t placement;
    placement.nameIndex = p.U32(0);
    placement.uniqueId = p.U32(4);
    p.Floats(8, placement.position.data(), 3);
    p.Floats(20, placement.rotation.data(), 3);
    placement.scale = p.U16(32) / 1024.0f;
    placement.flags = p.U16(34);
    return placement;
}

BuildingPlacement_t Building(const CByteView& p)
{
    BuildingPlacement_t placement;
    placement.nameIndex = p.U32(0);
    placement.uniqueId = p.U32(4);
    p.Floats(8, placement.position.data(), 3);
    p.Floats(20, placement.rotation.data(), 3);
    p.Floats(32, placement.boundsMin.data(), 3);
    p.Floats(44, placement.boundsMax.data(), 3);
    placement.flags = p.U16(56);
    placement.doodadSet = p.U16(58);
    placement.nameSet = p.U16(60);
    return placement;
}

} // namespace PlacementRecords
} // namespace World
