#include "MpqCrypt.h"

#include <vector>

namespace MpqCrypt {

const uint32_t* Table()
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

uint32_t HashName(const char* name, size_t length, uint32_t kind)
{
    const uint32_t* table = Table();
    uint32_t seed1 = 0x7FED7FED;
    uint32_t seed2 = 0xEEEEEEEE;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        else if (c == '/')
            c = '\\';
        seed1 = table[(kind << 8) + c] ^ (seed1 + seed2);
        seed2 = c + seed1 + seed2 + (seed2 << 5) + 3;
    }
    return seed1;
}

void Decrypt(uint32_t* words, size_t count, uint32_t key)
{
    const uint32_t* table = Table();
    uint32_t seed = 0xEEEEEEEE;
    for (size_t i = 0; i < count; ++i) {
        seed += table[0x400 + (key & 0xFF)];
        const uint32_t plain = words[i] ^ (key + seed);
        key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
        seed = plain + seed + (seed << 5) + 3;
        words[i] = plain;
    }
}

} // namespace MpqCrypt
