#pragma once

// A shared library loaded at run time, for dependencies that only some runs
// need. It stays loaded for the life of the process: threads it starts may
// outlive any one user, and its functions are handed out as plain pointers.
class CDynamicLibrary {
public:
    explicit CDynamicLibrary(const char* soname);

    bool IsLoaded() const { return handle != nullptr; }

    // Points function at the library's symbol name; false when the library
    // is not loaded or lacks it.
    template <class Function>
    bool Resolve(const char* name, Function& function) const
    {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

    // The table of a library's functions, filled by resolve(library, api) on
    // the first call for that table; null when the library or a function is
    // missing. Loaded once, by the first caller.
    template <class Api, class Resolver>
    static const Api* LoadOnce(const char* soname, Resolver resolve)
    {
        static const Api* const loaded = [&]() -> const Api* {
            static Api api;
            const CDynamicLibrary library(soname);
            return resolve(library, api) ? &api : nullptr;
        }();
        return loaded;
    }

private:
    void* Symbol(const char* name) const;

    void* handle = nullptr;
};
