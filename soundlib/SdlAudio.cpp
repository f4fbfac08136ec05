#include "SdlAudio.h"

#include "DynamicLibrary.h"

namespace SdlAudio {

namespace {

const Api_t* Load()
{
    static Api_t api;
    const CDynamicLibrary library("libSDL2-2.0.so.0");
    const bool ok = library.Resolve("SDL_InitSubSystem", api.InitSubSystem) &&
                    library.Resolve("SDL_QuitSubSystem", api.QuitSubSystem) &&
                    library.Resolve("SDL_OpenAudioDevice", api.OpenAudioDevice) &&
                    library.Resolve("SDL_CloseAudioDevice", api.CloseAudioDevice) &&
                    library.Resolve("SDL_PauseAudioDevice", api.PauseAudioDevice) &&
                    library.Resolve("SDL_GetError", api.GetError);
    return ok ? &api : nullptr;
}

} // namespace

const Api_t* Get()
{
    static const Api_t* const api = Load();   // loaded once, by the first caller
    return api;
}

} // namespace SdlAudio
