#pragma once
#include "MPQFileObject.h"

class CSoundSink;

// Hands a WAV or MP3 file to the sound page, which takes over deleting it.
class CMPQWaveObject : public CMPQFileObject {
public:
    CMPQWaveObject();
    ~CMPQWaveObject() override;

    // Stores path and flag; the sound library reads the file itself.
    int Open(const std::string& localPath, bool deleteOnClose) override;
    void Close() override;

    void Attach(CSoundSink* soundPanel) { panel = soundPanel; }
    int ShowSound();

    CSoundSink* panel = nullptr;
};
