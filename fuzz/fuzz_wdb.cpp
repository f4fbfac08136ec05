// WDB cache files walked entry by entry into the text writer.
#include "TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzTableWalk(false, data, size);
}
