#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A private folder for the files the parsers must read from disk, made once
// per fuzzing process (under TMPDIR, else on tmpfs where there is one) and
// removed at its end; a crash leaves it to whoever chose TMPDIR.
class CScratchDir {
public:
    CScratchDir()
    {
        std::error_code ec;
        const char* chosen = std::getenv("TMPDIR");
        std::string base = chosen && *chosen ? chosen : "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path(ec).string();
        std::string pattern = base + "/vellum-fuzz-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr)
            std::abort();   // nothing can be fuzzed without it
        path = pattern;
    }
    ~CScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Replaces the file name in the folder with the bytes; its path.
    std::string Write(const std::string& name, const void* bytes, size_t size) const
    {
        const std::string full = *this / name;
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        out.close();
        if (!out)
            std::abort();
        return full;
    }

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// One folder for the whole process; the fuzzers' entry points share it.
inline const CScratchDir& Scratch()
{
    static const CScratchDir dir;
    return dir;
}
