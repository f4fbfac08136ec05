#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The fixed prefix codes of the PKWARE Data Compression Library's
// "implode". Each is a canonical code (codes of one length are consecutive
// numbers, in the order of the symbols) sent with its bits inverted, first
// bit first, and so fully given by its code lengths.
namespace PkwareCodes {

// Code lengths of the 256 literal bytes in ASCII mode, one hexadecimal digit
// per byte value.
inline unsigned LiteralLength(unsigned byte)
{
    static const char* const lengths =
        "bcccccccc87cc7cc" "ccccccccccdccccc" "4a8caca877897678" "76777787788cb79b"
        "c676657886b96766" "7b66679899b8b9c8" "c566656665b75655" "6a55558788abbccc"
        "dddddddddddddddd" "dddddddddddddddd" "dddddddddddddddd" "cccccccccccccccc"
        "cccccccccccccccc" "cccccccccccccccc" "dcdddcdddcddddcd" "ddcccddddddddddd";
    const char digit = lengths[byte & 0xFF];
    return static_cast<unsigned>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
}

// The 16 copy-length symbols: their code lengths and the extra bits after
// each. Symbols 0-7 stand for lengths 2-9, the others for ranges above.
const unsigned char LengthCodeLengths[16] = {3, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
const unsigned char LengthExtraBits[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// The shortest copy length a symbol stands for.
inline unsigned LengthBase(unsigned symbol)
{
    unsigned base = 2;
    for (unsigned s = 0; s < symbol; ++s)
        base += 1u << LengthExtraBits[s];
    return base;
}

// The longest copy stands for the end of the stream.
const unsigned EndLength = 519;

// Code lengths of the 64 symbols for the high bits of a copy distance; the
// low bits follow as they are (2 for a copy of 2 bytes, else as many as
// the dictionary size gives: 4, 5 or 6).
inline unsigned DistanceCodeLength(unsigned symbol)
{
    if (symbol == 0)
        return 2;
    if (symbol < 3)
        return 4;
    if (symbol < 7)
        return 5;
    if (symbol < 22)
        return 6;
    if (symbol < 48)
        return 7;
    return 8;
}

// The canonical code of each symbol, most significant bit first (before
// the inversion), from the code lengths.
inline std::vector<uint16_t> CanonicalCodes(const std::vector<unsigned>& lengths)
{
    std::vector<uint16_t> codes(lengths.size());
    uint16_t code = 0;
    for (unsigned len = 1; len <= 16; ++len) {
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] == len)
                codes[s] = code++;
        code = static_cast<uint16_t>(code << 1);
    }
    return codes;
}

} // namespace PkwareCodes
