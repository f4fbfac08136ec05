#pragma once
#include "WdtTypes.h"
#include "WorldResult.h"

#include <cstddef>
#include <cstdint>

namespace World {

// Reads a map index (WDT version 18).
class CWdtReader {
public:
    static Result<Wdt_t> Read(const uint8_t* data, size_t size);
};

} // namespace World
