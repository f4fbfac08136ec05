#pragma once
#include <cstdint>
#include <vector>

// assimp's FBX exporter cuts each animation stack's stop time to whole
// seconds (a 0.6 s walk would stop at 0). This sets the stop times in a
// binary FBX file it wrote, in place: every stack's LocalStop and
// ReferenceStop, in the order the stacks are written.
namespace FbxStackTimes {

// FBX time units in a second.
constexpr int64_t UnitsPerSecond = 46186158000;

// False, changing nothing, when the file does not hold as many stacks as
// stops gives.
bool SetStops(std::vector<uint8_t>& fbx, const std::vector<double>& stopSeconds);

} // namespace FbxStackTimes
