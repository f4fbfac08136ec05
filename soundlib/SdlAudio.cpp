#include "SdlAudio.h"

#include "DynamicLibrary.h"

namespace SdlAudio {

const Api_t* Get()
{
    return CDynamicLibrary::LoadOnce<Api_t>("libSDL2-2.0.so.0", [](const CDynamicLibrary& library, Api_t& api) {
        return library.Resolve("SDL_InitSubSystem", api.InitSubSystem) &&
               library.Resolve("SDL_QuitSubSystem", api.QuitSubSystem) &&
               library.Resolve("SDL_OpenAudioDevice", api.OpenAudioDevice) &&
               library.Resolve("SDL_CloseAudioDevice", api.CloseAudioDevice) &&
               library.Resolve("SDL_PauseAudioDevice", api.PauseAudioDevice) &&
               library.Resolve("SDL_GetError", api.GetError);
    });
}

} // namespace SdlAudio
