#pragma once
#include <string>
#include <vector>

#include "MPQFileObject.h"

class CSoundSink;

// Hands a WAV or MP3 file to the sound page, which takes over deleting it,
// or an entry's bytes, which the page plays from memory.
class CMPQWaveObject : public CMPQFileObject {
public:
    CMPQWaveObject();
    ~CMPQWaveObject() override;

    // Stores path and flag; the sound library reads the file itself.
    int Open(const std::string& localPath, bool deleteOnClose) override;
    // Keeps the bytes for the page.
    int OpenBytes(const std::string& entryName, std::vector<unsigned char> bytes) override;
    void Close() override;

    void Attach(CSoundSink* soundPanel) { panel = soundPanel; }
    int ShowSound();

    CSoundSink* panel = nullptr;

private:
    std::string entryName;   // set when the sound is bytes
    std::vector<unsigned char> sound;
};
