#include "PkwareDecoder.h"
#include "PkwareCodes.h"

#include <cstdint>
#include <vector>

namespace {

using namespace PkwareCodes;

struct PrefixCode_t {
    uint16_t count[17] = {};      // codes of each length
    uint16_t symbols[256] = {};   // by length, then by value
};

PrefixCode_t Build(const std::vector<unsigned>& lengths)
{
    PrefixCode_t code;
    for (unsigned len : lengths)
        ++code.count[len];
    uint16_t offsets[17] = {};
    for (unsigned len = 1; len < 16; ++len)
        offsets[len + 1] = static_cast<uint16_t>(offsets[len] + code.count[len]);
    for (size_t s = 0; s < lengths.size(); ++s)
        code.symbols[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    return code;
}

struct Codes_t {
    PrefixCode_t literals, lengths, distances;
    unsigned lengthBase[16];
};

const Codes_t& Codes()
{
    static const Codes_t codes = [] {
        Codes_t c;
        std::vector<unsigned> literal(256), length(16), distance(64);
        for (unsigned s = 0; s < 256; ++s)
            literal[s] = LiteralLength(s);
        for (unsigned s = 0; s < 16; ++s) {
            length[s] = LengthCodeLengths[s];
            c.lengthBase[s] = LengthBase(s);
        }
        for (unsigned s = 0; s < 64; ++s)
            distance[s] = DistanceCodeLength(s);
        c.literals = Build(literal);
        c.lengths = Build(length);
        c.distances = Build(distance);
        return c;
    }();
    return codes;
}

// Bits of the stream, first bit of each byte first. Bits past the input
// read as 0: a token that needs them is dropped anyway.
class CBits {
public:
    CBits(const unsigned char* data, size_t length) : data(data), total(uint64_t(length) * 8) {}

    unsigned Take(unsigned count)
    {
        unsigned value = 0;
        for (unsigned i = 0; i < count; ++i)
            value |= Next() << i;
        return value;
    }

    unsigned Next()
    {
        const unsigned bit = position < total ? (data[position >> 3] >> (position & 7)) & 1u : 0u;
        ++position;
        return bit;
    }

    // A symbol of a canonical code sent with inverted bits.
    int Symbol(const PrefixCode_t& code)
    {
        int value = 0, first = 0, index = 0;
        for (unsigned len = 1; len <= 16; ++len) {
            value |= static_cast<int>(Next() ^ 1u);
            const int count = code.count[len];
            if (value - first < count)
                return code.symbols[index + value - first];
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        return -1;
    }

    uint64_t Position() const { return position; }

private:
    const unsigned char* data;
    uint64_t total;
    uint64_t position = 0;
};

} // namespace

bool CPkwareDecoder::Decode(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                            size_t& produced)
{
    produced = 0;
    // Two header bytes, then the bits; the library wants more than four
    // bytes in all and never consumes its last one.
    if (in == nullptr || length <= 4)
        return false;
    const unsigned mode = in[0];
    const unsigned dictionaryBits = in[1];
    if (mode > 1 || dictionaryBits < 4 || dictionaryBits > 6)
        return false;
    const Codes_t& codes = Codes();
    const uint64_t usable = (uint64_t(length) - 3) * 8;
    CBits bits(in + 2, length - 2);
    for (;;) {
        unsigned literal = 0, copy = 0, distance = 0;
        if (bits.Next() == 0) {
            literal = mode == 0 ? bits.Take(8) : static_cast<unsigned>(bits.Symbol(codes.literals));
        } else {
            const int symbol = bits.Symbol(codes.lengths);
            if (symbol < 0)
                return false;   // not with these complete codes
            copy = codes.lengthBase[symbol] + bits.Take(LengthExtraBits[symbol]);
            if (copy == EndLength)
                break;
            const int high = bits.Symbol(codes.distances);
            if (high < 0)
                return false;
            const unsigned lowBits = copy == 2 ? 2 : dictionaryBits;
            distance = ((static_cast<unsigned>(high) << lowBits) | bits.Take(lowBits)) + 1;
        }
        if (bits.Position() > usable)
            break;   // the input ends inside this token
        if (copy == 0) {
            if (produced >= capacity)
                return false;
            if (out != nullptr)
                out[produced] = static_cast<unsigned char>(literal);
            ++produced;
            continue;
        }
        if (distance > produced || copy > capacity - produced)
            return false;
        if (out != nullptr)
            for (unsigned i = 0; i < copy; ++i)   // overlapping copies repeat bytes
                out[produced + i] = out[produced + i - distance];
        produced += copy;
    }
    return produced > 0;
}
