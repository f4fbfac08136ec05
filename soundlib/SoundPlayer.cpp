#include "SoundPlayer.h"

#include "SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The SDL audio subsystem is shared by every player in the process: started
// by the first, stopped by the last. SDL_Quit is never called, since other
// parts of a program may still use SDL.
std::mutex subsystemLock;
int subsystemUsers = 0;

int AcquireSubsystem()
{
    std::lock_guard<std::mutex> guard(subsystemLock);
    const SdlAudio::Api_t* sdl = SdlAudio::Get();
    if (sdl == nullptr)
        return -1;
    if (subsystemUsers == 0 && sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return -1;
    ++subsystemUsers;
    return 0;
}

void ReleaseSubsystem()
{
    std::lock_guard<std::mutex> guard(subsystemLock);
    if (subsystemUsers > 0 && --subsystemUsers == 0)
        SdlAudio::Get()->QuitSubSystem(SDL_INIT_AUDIO);
}

// About 50 ms per callback, as a power of two as some drivers want.
uint16_t BufferFrames(int rate)
{
    uint16_t frames = 256;
    while (frames < 8192 && frames < rate / 20)
        frames = static_cast<uint16_t>(frames * 2);
    return frames;
}

} // namespace

CSoundPlayer::CSoundPlayer() = default;

CSoundPlayer::~CSoundPlayer()
{
    CloseDevice();
    ReleaseAudio();
}

int CSoundPlayer::AcquireAudio()
{
    if (audioAcquired)
        return 0;
    if (AcquireSubsystem() != 0)
        return -1;
    audioAcquired = true;
    return 0;
}

void CSoundPlayer::ReleaseAudio()
{
    if (audioAcquired) {
        audioAcquired = false;
        ReleaseSubsystem();
    }
}

void CSoundPlayer::SetSound(std::vector<int16_t> newSamples, int newChannels, int newRate)
{
    // The device runs in the old format; no callback may see the swap.
    CloseDevice();
    std::lock_guard<std::mutex> guard(lock);
    samples = std::move(newSamples);
    channels = newChannels;
    rate = newRate;
    frames = channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    position = 0;
    playing = false;
}

void CSoundPlayer::Clear()
{
    SetSound({}, 0, 0);
}

int CSoundPlayer::OpenDevice()
{
    if (device != 0)
        return 0;
    if (channels <= 0 || channels > 255 || rate <= 0)
        return -1;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = BufferFrames(rate);
    wanted.callback = &CSoundPlayer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to whatever the hardware wants, so
    // the callback always writes the file's own layout.
    const SDL_AudioDeviceID id = SdlAudio::Get()->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0)
        return -1;
    device = id;
    return 0;
}

void CSoundPlayer::CloseDevice()
{
    // Not under the lock: closing waits for the callback thread, which may
    // be waiting for the lock.
    if (device != 0) {
        SdlAudio::Get()->CloseAudioDevice(device);
        device = 0;
    }
}

int CSoundPlayer::Play()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (frames == 0)
            return -1;
    }
    if (AcquireAudio() != 0 || OpenDevice() != 0)
        return -1;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (position >= frames)
            position = 0;
        playing = true;
    }
    SdlAudio::Get()->PauseAudioDevice(device, 0);
    return 0;
}

void CSoundPlayer::Pause()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        playing = false;
    }
    if (device != 0)
        SdlAudio::Get()->PauseAudioDevice(device, 1);
}

void CSoundPlayer::Stop()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        playing = false;
        position = 0;
    }
    if (device != 0)
        SdlAudio::Get()->PauseAudioDevice(device, 1);
}

bool CSoundPlayer::IsPlaying()
{
    std::lock_guard<std::mutex> guard(lock);
    return playing;
}

void CSoundPlayer::SetPosition(uint64_t frame)
{
    std::lock_guard<std::mutex> guard(lock);
    position = static_cast<size_t>(std::min<uint64_t>(frame, frames));
}

uint64_t CSoundPlayer::Position()
{
    std::lock_guard<std::mutex> guard(lock);
    return position;
}

void CSoundPlayer::SetGain(float newGain)
{
    std::lock_guard<std::mutex> guard(lock);
    gain = std::clamp(newGain, 0.0f, 1.0f);
}

const char* CSoundPlayer::AudioError()
{
    const SdlAudio::Api_t* sdl = SdlAudio::Get();
    return sdl ? sdl->GetError() : "the SDL library cannot be loaded";
}

void CSoundPlayer::Callback(void* user, uint8_t* stream, int length)
{
    static_cast<CSoundPlayer*>(user)->Fill(stream, length);
}

void CSoundPlayer::Fill(uint8_t* stream, int length)
{
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = length > 0 ? static_cast<size_t>(length) / sizeof(int16_t) : 0;
    size_t written = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (playing && channels > 0) {
            const size_t frameCount = std::min(wanted / static_cast<size_t>(channels), frames - position);
            const int16_t* from = samples.data() + position * static_cast<size_t>(channels);
            written = frameCount * static_cast<size_t>(channels);
            if (gain >= 1.0f) {
                std::memcpy(out, from, written * sizeof(int16_t));
            } else {
                for (size_t i = 0; i < written; ++i)
                    out[i] = static_cast<int16_t>(std::lrint(from[i] * gain));
            }
            position += frameCount;
            if (position >= frames)
                playing = false;
        }
    }
    const size_t filled = written * sizeof(int16_t);
    if (length > 0 && filled < static_cast<size_t>(length))
        std::memset(stream + filled, 0, static_cast<size_t>(length) - filled);
}
