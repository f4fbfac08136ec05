// Archive benchmark helper.
//   bench_archive build PATH COUNT   writes an archive of COUNT entries spread
//                                     like a client's (cached: kept when present)
//   bench_archive folder DIR TOTAL    writes a client's data folder of ten archives
//                                     (four base, two locale, four patches) holding
//                                     TOTAL entries, a third of them overriding an
//                                     earlier archive's (cached), and prints the
//                                     archives' paths
//   bench_archive enumerate PATH      raw StormLib enumeration, prints seconds
//   bench_archive plain PATH          the plain program a listing is measured
//                                     against: opens the archive read-only with
//                                     StormLib, enumerates "*" with its search and
//                                     prints the six columns of `vellum list`
//   bench_archive measure CMD ARG...  runs CMD with its output thrown away and
//                                     prints "SECONDS PEAK_KB CPU_SECONDS" of that
//                                     process
#include "MpqRawWriter.h"
#include "MeasureCommand.h"

#include <StormLib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const Suffixes[] = {"blp", "m2", "skin", "wav", "dbc", "adt", "wmo", "lua", "xml", "mp3", "BLP", "anim"};

// A few hundred directories; the first three hold about a third of all entries.
std::string EntryName(int i, int count)
{
    char name[160];
    const char* suffix = Suffixes[i % (sizeof(Suffixes) / sizeof(Suffixes[0]))];
    if (i < count / 3) {
        static const char* const big[] = {"Interface\\Icons", "Textures\\Minimap", "Sound\\Creature\\Generic"};
        std::snprintf(name, sizeof(name), "%s\\File%06d.%s", big[i % 3], i, suffix);
    } else {
        const int dir = i % 300;
        std::snprintf(name, sizeof(name), "World\\Zone%02d\\Area%03d\\Model_%06d.%s", dir / 20, dir, i, suffix);
    }
    return name;
}

// Entries of 16 stored bytes; the list file in zlib sectors, as clients'
// archives keep it.
int Build(const std::string& path, int count)
{
    if (std::filesystem::exists(path)) {
        std::printf("cached %s\n", path.c_str());
        return 0;
    }
    CMpqRawWriter writer;
    writer.SetListFileCompressed(true);
    for (int i = 0; i < count; ++i) {
        CMpqRawWriter::Entry_t entry;
        entry.name = EntryName(i, count);
        entry.data.assign(16, static_cast<unsigned char>(i));
        writer.Add(entry);
    }
    std::string error;
    if (!writer.Write(path, &error)) {
        std::fprintf(stderr, "bench_archive: %s\n", error.c_str());
        return 1;
    }
    std::printf("built %s with %d entries\n", path.c_str(), count);
    return 0;
}

// The ten archives of the folder, in load order.
const char* const FolderArchives[] = {
    "common.MPQ", "common-2.MPQ", "expansion.MPQ", "lichking.MPQ", "enUS/locale-enUS.MPQ",
    "enUS/expansion-locale-enUS.MPQ", "patch.MPQ", "patch-2.MPQ", "patch-3.MPQ", "enUS/patch-enUS.MPQ",
};

// Entry j of the folder lies in archive j / (total / 10). The first two
// thirds are names of their own; each of the last third repeats the name of
// an entry two thirds further back, so the patches replace entries of every
// earlier archive.
int BuildFolder(const std::string& dir, int total)
{
    const int archives = 10;
    const int per = total / archives;
    const int unique = total - total / 3;
    bool built = false;
    for (int a = 0; a < archives; ++a) {
        const std::filesystem::path path = std::filesystem::path(dir) / FolderArchives[a];
        if (!std::filesystem::exists(path)) {
            std::filesystem::create_directories(path.parent_path());
            CMpqRawWriter writer;
            writer.SetListFileCompressed(true);
            for (int j = a * per; j < (a + 1) * per; ++j) {
                CMpqRawWriter::Entry_t entry;
                entry.name = EntryName(j < unique ? j : (j - unique) * 2, total);
                entry.data.assign(16, static_cast<unsigned char>(j));
                writer.Add(entry);
            }
            std::string error;
            if (!writer.Write(path.string(), &error)) {
                std::fprintf(stderr, "bench_archive: %s\n", error.c_str());
                return 1;
            }
            built = true;
        }
        std::printf("%s\n", path.c_str());
    }
    std::fprintf(stderr, "%s %s with %d entries\n", built ? "built" : "cached", dir.c_str(), total);
    return 0;
}

int Enumerate(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive))
        return 1;
    SFILE_FIND_DATA found;
    long count = 0;
    unsigned long sum = 0;
    HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
    if (search) {
        do {
            ++count;
            sum += found.dwFileSize + found.dwBlockIndex;
        } while (SFileFindNextFile(search, &found));
        SFileFindClose(search);
    }
    SFileCloseArchive(archive);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %ld %lu\n", seconds, count, sum);
    return 0;
}

int Plain(const std::string& path)
{
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive))
        return 1;
    SFILE_FIND_DATA found;
    HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
    if (search) {
        do {
            std::printf("%s\t%u\t%u\t0x%X\t0x%X\t%u\n", found.cFileName, found.dwFileSize, found.dwCompSize,
                        found.dwFileFlags, static_cast<unsigned>(found.lcLocale), found.dwBlockIndex);
        } while (SFileFindNextFile(search, &found));
        SFileFindClose(search);
    }
    SFileCloseArchive(archive);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "build")
        return Build(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "folder")
        return BuildFolder(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "enumerate")
        return Enumerate(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "plain")
        return Plain(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "measure")
        return MeasureCommand("bench_archive", argv + 2);
    std::fprintf(stderr, "usage: bench_archive build PATH COUNT | folder DIR TOTAL | enumerate PATH | plain PATH | measure CMD ARG...\n");
    return 2;
}
