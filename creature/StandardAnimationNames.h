#pragma once
#include <cstdint>

#include "DbdBuild.h"

// The names of the animation kinds the program knows without the client's
// AnimationData table, for the builds it names.
namespace StandardAnimationNames {

// The builds the list is right for.
const DBD::BuildRange_t& Builds();
// Ids run from 0 to Count() - 1.
uint32_t Count();
// "Stand" for 0; null for an id the list does not hold.
const char* Name(uint32_t id);

} // namespace StandardAnimationNames
