#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a whole sound file held in memory to interleaved 16-bit samples
// with libsndfile (WAV and MPEG audio among others).
class CSoundDecoder {
public:
    enum class Container { Other, Wave, Mpeg };

    struct Result_t {
        std::vector<int16_t> samples;
        int channels = 0;
        int rate = 0;
        size_t frames = 0;
        Container container = Container::Other;
        int subtype = 0;   // libsndfile's SF_FORMAT_SUBMASK part
    };

    // Decoded sounds are held whole in memory; this bounds the allocation.
    static constexpr size_t MaxSamples = size_t(1) << 28;
    static constexpr int MaxChannels = 64;

    // Returns 0, or -1 with a reason in error. Only a sound of the expected
    // container is decoded.
    static int Decode(const std::vector<unsigned char>& file, Container expected, Result_t& result,
                      std::string& error);
};
