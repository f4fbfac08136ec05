#pragma once
#include "DSoundObject.h"

// A WAV sound (RIFF, RIFX or RF64 with a "WAVE" form). Refuses every other
// kind of file, MP3 included. The format values are those of the file's
// "fmt " chunk; for WAVE_FORMAT_EXTENSIBLE the tag is that of the sub-format,
// so extensible PCM reports 1.
class WARBLER_API CDSWaveObject : public CDSoundObject {
public:
    CDSWaveObject();
    ~CDSWaveObject() override;

protected:
    Container Kind() const override { return Container::Wave; }
    int ReadFormat(const std::vector<unsigned char>& file, WaveFormat_t& format, std::string& error) override;
};
