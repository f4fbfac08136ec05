#include "SdlAudio.h"

#include <dlfcn.h>

#include <mutex>

namespace SdlAudio {

namespace {

template <class Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const Api_t* Load()
{
    static Api_t api;
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    const bool ok = Resolve(library, "SDL_InitSubSystem", api.InitSubSystem) &&
                    Resolve(library, "SDL_QuitSubSystem", api.QuitSubSystem) &&
                    Resolve(library, "SDL_OpenAudioDevice", api.OpenAudioDevice) &&
                    Resolve(library, "SDL_CloseAudioDevice", api.CloseAudioDevice) &&
                    Resolve(library, "SDL_PauseAudioDevice", api.PauseAudioDevice) &&
                    Resolve(library, "SDL_GetError", api.GetError);
    // The library stays loaded: SDL's threads may outlive any one player.
    return ok ? &api : nullptr;
}

} // namespace

const Api_t* Get()
{
    static std::once_flag once;
    static const Api_t* api = nullptr;
    std::call_once(once, [] { api = Load(); });
    return api;
}

} // namespace SdlAudio
