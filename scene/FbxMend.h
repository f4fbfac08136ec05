#pragma once
#include <cstdint>
#include <vector>

// Mends two faults of the binary FBX files assimp's exporter (5.2) writes,
// after it wrote them:
// - no node holding nodes ends with the empty record that FBX readers
//   (Blender's, assimp's own) expect after its last child;
// - each animation stack's stop time is cut to whole seconds (a 0.6 s walk
//   would stop at 0).
namespace FbxMend {

// FBX time units in a second.
constexpr int64_t UnitsPerSecond = 46186158000;

// The file with the closing record after every node's children (a file
// that has them stays as it is); empty when the bytes are no binary FBX
// file whose nodes fit in each other.
std::vector<uint8_t> CloseNodes(const std::vector<uint8_t>& fbx);

// Sets every stack's LocalStop and ReferenceStop, in the order the stacks
// are written. False, changing nothing, when the file does not hold as many
// stacks as stops gives.
bool SetStops(std::vector<uint8_t>& fbx, const std::vector<double>& stopSeconds);

// Declares the file's unit a metre (UnitScaleFactor 100: centimetres in a
// unit), as the scene's coordinates are; the exporter declares centimetres,
// which makes importers shrink the model a hundredfold. False, changing
// nothing, when the file declares no unit.
bool SetUnitToMetres(std::vector<uint8_t>& fbx);

} // namespace FbxMend
