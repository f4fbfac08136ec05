#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Plays interleaved 16-bit samples through an SDL audio device. The device
// calls back on its own thread; position, gain and the playing flag are
// shared with it under one lock.
class CSoundPlayer {
public:
    CSoundPlayer();
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Takes a reference on the SDL audio subsystem (once per player).
    int AcquireAudio();
    // Replaces the sound; closes the device and rewinds.
    void SetSound(std::vector<int16_t> samples, int channels, int rate);
    void Clear();

    int Play();
    void Pause();
    void Stop();
    bool IsPlaying();
    // Frame index, clamped to the end of the sound.
    void SetPosition(uint64_t frame);
    uint64_t Position();
    void SetGain(float gain);
    // SDL's account of the last audio failure.
    static const char* AudioError();

private:
    static void Callback(void* user, uint8_t* stream, int length);
    void Fill(uint8_t* stream, int length);
    int OpenDevice();
    void CloseDevice();
    void ReleaseAudio();

    std::mutex lock;
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
    size_t position = 0;
    float gain = 1.0f;
    bool playing = false;
    bool audioAcquired = false;
    uint32_t device = 0;
};
