#pragma once
#include <sndfile.h>

// The libsndfile functions the decoder needs, loaded on first use: the
// library brings a codec library per format, which programs that never
// decode a sound (most runs of the command-line companion) need not load.
namespace SndfileLibrary {

struct Api_t {
    SNDFILE* (*OpenVirtual)(SF_VIRTUAL_IO*, int, SF_INFO*, void*);
    int (*Close)(SNDFILE*);
    sf_count_t (*ReadFloat)(SNDFILE*, float*, sf_count_t);
    sf_count_t (*ReadShort)(SNDFILE*, short*, sf_count_t);
    int (*Error)(SNDFILE*);
    const char* (*StrError)(SNDFILE*);
};

// The functions, or null when libsndfile cannot be loaded.
const Api_t* Get();

} // namespace SndfileLibrary
