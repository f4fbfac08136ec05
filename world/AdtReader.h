#pragma once
#include "AdtTypes.h"
#include "WorldResult.h"

#include <cstddef>
#include <cstdint>

namespace World {

// Reads a terrain tile (ADT version 18, the one-file form): names, placed
// models and buildings, and its 256 chunks with heights, normals, holes,
// texture layers, alpha maps and liquid.
class CAdtReader {
public:
    static Result<Adt_t> Read(const uint8_t* data, size_t size, const AdtReadOptions_t& options = {});
};

} // namespace World
