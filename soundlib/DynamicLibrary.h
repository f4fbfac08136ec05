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

private:
    void* Symbol(const char* name) const;

    void* handle = nullptr;
};
