#include "SndfileLibrary.h"

#include "DynamicLibrary.h"

namespace SndfileLibrary {

namespace {

const Api_t* Load()
{
    static Api_t api;
    const CDynamicLibrary library("libsndfile.so.1");
    const bool ok = library.Resolve("sf_open_virtual", api.OpenVirtual) && library.Resolve("sf_close", api.Close) &&
                    library.Resolve("sf_readf_float", api.ReadFloat) &&
                    library.Resolve("sf_readf_short", api.ReadShort) && library.Resolve("sf_error", api.Error) &&
                    library.Resolve("sf_strerror", api.StrError);
    return ok ? &api : nullptr;
}

} // namespace

const Api_t* Get()
{
    static const Api_t* const api = Load();   // loaded once, by the first caller
    return api;
}

} // namespace SndfileLibrary
