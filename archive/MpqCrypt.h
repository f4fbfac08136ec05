#pragma once
#include <cstdint>
#include <vector>

namespace MpqCrypt {

// The format's table of 0x500 values behind its name hashes and its
// encryption: 0x000-0x3FF hash names (0x100 per hash kind), 0x400-0x4FF
// drive the en- and decryption of tables and sectors.
inline const uint32_t* Table()
{
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> values(0x500);
        uint32_t seed = 0x00100001;
        for (uint32_t i = 0; i < 0x100; ++i) {
            for (uint32_t j = 0, index = i; j < 5; ++j, index += 0x100) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                const uint32_t high = (seed & 0xFFFF) << 16;
                seed = (seed * 125 + 3) % 0x2AAAAB;
                values[index] = high | (seed & 0xFFFF);
            }
        }
        return values;
    }();
    return table.data();
}

} // namespace MpqCrypt
