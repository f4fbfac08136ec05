#include "DynamicLibrary.h"

#include <dlfcn.h>

CDynamicLibrary::CDynamicLibrary(const char* soname) : handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* CDynamicLibrary::Symbol(const char* name) const
{
    return handle == nullptr ? nullptr : ::dlsym(handle, name);
}
