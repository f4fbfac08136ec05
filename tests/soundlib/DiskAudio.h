#pragma once
#include "DSoundObject.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Routes SDL audio into a file (SDL's "disk" driver), so a test can read
// back exactly the samples that reached the device. Set up before a sound
// starts playing: SDL reads the driver name when its audio starts and the
// file name when a device opens.
class CDiskAudio {
public:
    // realTime paces the device like real hardware; otherwise it runs as
    // fast as it can.
    explicit CDiskAudio(bool realTime = false) { Route("out.raw", realTime); }

    // Sends the next device to open into another file.
    void Route(const std::string& name, bool realTime = false)
    {
        file = dir / name;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        if (realTime)
            ::unsetenv("SDL_DISKAUDIODELAY");
        else
            ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }

    // What the device was given, as 16-bit samples; read it after the
    // sound object is gone, which closes the device.
    std::vector<int16_t> Output(const std::string& name = std::string()) const
    {
        const std::string bytes = ReadFileBytes(name.empty() ? file : dir / name);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    const CTempDir& Dir() const { return dir; }

private:
    CTempDir dir;
    std::string file;
};

// Waits until the sound has played out; false on timeout.
inline bool WaitUntilDone(CDSoundObject& sound, double seconds = 20.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (sound.IsPlaying()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits until playback has got past the start; false on timeout.
inline bool WaitUntilStarted(CDSoundObject& sound, double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (sound.GetPlayPos() == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The device output without its silent frames (the device plays silence
// before Play, while paused and after the end).
inline std::vector<int16_t> WithoutSilence(const std::vector<int16_t>& samples, int channels)
{
    std::vector<int16_t> kept;
    const size_t width = static_cast<size_t>(channels);
    for (size_t i = 0; i + width <= samples.size(); i += width) {
        if (std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(i),
                        samples.begin() + static_cast<std::ptrdiff_t>(i + width), [](int16_t s) { return s != 0; }))
            kept.insert(kept.end(), samples.begin() + static_cast<std::ptrdiff_t>(i),
                        samples.begin() + static_cast<std::ptrdiff_t>(i + width));
    }
    return kept;
}

// Whether needle occurs in haystack as one unbroken run, starting on a frame.
inline bool ContainsRun(const std::vector<int16_t>& haystack, const std::vector<int16_t>& needle, int channels)
{
    auto from = haystack.begin();
    for (;;) {
        const auto found = std::search(from, haystack.end(), needle.begin(), needle.end());
        if (found == haystack.end())
            return false;
        if ((found - haystack.begin()) % channels == 0)
            return true;
        from = found + 1;
    }
}
