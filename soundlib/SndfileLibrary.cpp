#include "SndfileLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace SndfileLibrary {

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
    void* library = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    const bool ok = Resolve(library, "sf_open_virtual", api.OpenVirtual) && Resolve(library, "sf_close", api.Close) &&
                    Resolve(library, "sf_readf_float", api.ReadFloat) &&
                    Resolve(library, "sf_readf_short", api.ReadShort) && Resolve(library, "sf_error", api.Error) &&
                    Resolve(library, "sf_strerror", api.StrError);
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

} // namespace SndfileLibrary
