#pragma once
#include <SDL.h>

// The SDL audio functions the player needs, loaded from the SDL library on
// first use. Programs that only decode (the command-line companion) never
// pay for loading SDL and everything it pulls in.
namespace SdlAudio {

struct Api_t {
    int (*InitSubSystem)(Uint32);
    void (*QuitSubSystem)(Uint32);
    SDL_AudioDeviceID (*OpenAudioDevice)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    void (*CloseAudioDevice)(SDL_AudioDeviceID);
    void (*PauseAudioDevice)(SDL_AudioDeviceID, int);
    const char* (*GetError)();
};

// The functions, or null when the SDL library cannot be loaded.
const Api_t* Get();

} // namespace SdlAudio
