#pragma once
#include <cstddef>

// Decodes data compressed with the PKWARE Data Compression Library's
// "implode": the method of archive entries flagged as imploded, and one step
// of the archive format's multiple compression. The archive library's own
// decoder (StormLib 9.22) trusts its input lengths; this one is bounded by
// the input and by the room it is given, so a damaged stream can be looked
// at before that decoder sees it.
class CPkwareDecoder {
public:
    // Decodes length bytes of a stream as the archive library's decoder
    // reads them: tokens up to the end mark, or up to the first token whose
    // bits reach into the last input byte (that decoder only ever looks
    // ahead into it). Writes the bytes to out when out is not null; sets
    // produced to how many there are. False for a stream that decoder would
    // not take or that does not fit: a header other than binary or ASCII
    // literals with a dictionary of 1, 2 or 4 KiB, a copy from before the
    // first byte, more than capacity bytes, or no byte at all.
    static bool Decode(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                       size_t& produced);
};
