#pragma once
#include "ScratchFolder.h"

#include <cstdlib>
#include <string>

// A private folder for the files the parsers must read from disk, made once
// per fuzzing process (under TMPDIR, else on tmpfs where there is one) and
// removed at its end; a crash leaves it to whoever chose TMPDIR.
class CScratchDir {
public:
    CScratchDir() : folder("vellum-fuzz", Base())
    {
        if (!folder.IsMade())
            std::abort();   // nothing can be fuzzed without it
    }

    std::string operator/(const std::string& name) const { return folder / name; }

    // Replaces the file name in the folder with the bytes; its path.
    std::string Write(const std::string& name, const void* bytes, size_t size) const
    {
        const std::string full = folder.Write(name, bytes, size);
        if (full.empty())
            std::abort();
        return full;
    }

    const std::string& Path() const { return folder.Path(); }

private:
    static std::string Base()
    {
        const char* chosen = std::getenv("TMPDIR");
        return chosen && *chosen ? chosen : "/dev/shm";
    }

    CScratchFolder folder;
};

// One folder for the whole process; the fuzzers' entry points share it.
inline const CScratchDir& Scratch()
{
    static const CScratchDir dir;
    return dir;
}
