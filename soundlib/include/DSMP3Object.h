#pragma once
#include "DSoundObject.h"

// An MPEG audio sound (Layer III, also Layers I and II), with or without ID3
// tags. Refuses every other kind of file, WAV included, and a stream whose
// last frame is cut short. The format values are those an MPEG wave header
// would carry: tag 0x55 for Layer III (0x50 for Layers I and II), the first
// frame's channels and rate, 0 bits per sample, block align 1, and the bit
// rate in bytes per second (the average of a VBR stream when its Xing header
// gives one).
class WARBLER_API CDSMP3Object : public CDSoundObject {
public:
    CDSMP3Object();
    ~CDSMP3Object() override;

protected:
    Container Kind() const override { return Container::Mpeg; }
    int ReadFormat(const std::vector<unsigned char>& file, WaveFormat_t& format, std::string& error) override;
};
