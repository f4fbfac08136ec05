#include "SndfileLibrary.h"

#include "DynamicLibrary.h"

namespace SndfileLibrary {

const Api_t* Get()
{
    return CDynamicLibrary::LoadOnce<Api_t>("libsndfile.so.1", [](const CDynamicLibrary& library, Api_t& api) {
        return library.Resolve("sf_open_virtual", api.OpenVirtual) && library.Resolve("sf_close", api.Close) &&
               library.Resolve("sf_readf_float", api.ReadFloat) && library.Resolve("sf_readf_short", api.ReadShort) &&
               library.Resolve("sf_error", api.Error) && library.Resolve("sf_strerror", api.StrError);
    });
}

} // namespace SndfileLibrary
