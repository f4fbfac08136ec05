// DBC tables walked cell by cell into the text writer.
#include "TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzTableWalk(true, data, size);
}
