// Batch commands benchmark helper.
//   bench_batch textures PATH COUNT   an archive of COUNT BLP textures (256 x 256,
//                                     palette and DXT kinds in turn; cached)
//   bench_batch models PATH COUNT     an archive of COUNT models with their skins
//                                     and textures (cached)
//   bench_batch big PATH MB           an archive of MB one-megabyte entries,
//                                     zlib-compressed as clients' are (cached)
//   bench_batch readloop PATH         the plain read loop `extract --all` is
//                                     measured against: opens the archive with
//                                     StormLib and reads every listed entry
//                                     whole, keeping nothing
//   bench_batch measure CMD ARG...    runs CMD, prints "SECONDS PEAK_KB CPU_SECONDS"
#include "BlpFixtures.h"
#include "M2Fixtures.h"
#include "MeasureCommand.h"
#include "MpqBuilder.h"

#include <StormLib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

bool Cached(const std::string& path)
{
    if (!std::filesystem::exists(path))
        return false;
    std::printf("cached %s\n", path.c_str());
    return true;
}

int Write(const CMpqBuilder& builder, const std::string& path)
{
    std::string error;
    if (!builder.Write(path, &error)) {
        std::fprintf(stderr, "bench_batch: %s\n", error.c_str());
        return 1;
    }
    std::printf("built %s with %zu entries\n", path.c_str(), builder.Count());
    return 0;
}

// A picture with some structure: gradients and a few flat tiles.
std::vector<unsigned char> Picture(uint32_t size, int seed)
{
    std::vector<unsigned char> rgba(size * size * 4);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            unsigned char* p = &rgba[(y * size + x) * 4];
            p[0] = static_cast<unsigned char>(x + seed);
            p[1] = static_cast<unsigned char>(y * 3 + seed);
            p[2] = static_cast<unsigned char>(((x / 16 + y / 16) % 2) * 200);
            p[3] = static_cast<unsigned char>(255 - (x ^ y));
        }
    return rgba;
}

int Textures(const std::string& path, int count)
{
    if (Cached(path))
        return 0;
    const BlpFixtures::Encoding kinds[] = {BlpFixtures::Encoding::Blp2Palette, BlpFixtures::Encoding::Blp2Dxt1,
                                           BlpFixtures::Encoding::Blp2Dxt5};
    CMpqBuilder builder;
    for (int i = 0; i < count; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "Textures\\Set%02d\\Texture%05d.blp", i % 40, i);
        builder.Add(name, BlpFixtures::Encode(Picture(256, i), 256, 256, kinds[i % 3]));
    }
    return Write(builder, path);
}

int Models(const std::string& path, int count)
{
    if (Cached(path))
        return 0;
    // Of a creature's size (a few thousand vertices in a few sub-meshes),
    // so the work is the models' and not the file system's.
    const uint32_t vertices = 2000, triangles = 3000, subMeshes = 4;
    CMpqBuilder builder;
    for (int i = 0; i < count; ++i) {
        const std::string stem = "Creature\\Model" + std::to_string(i) + "\\Model" + std::to_string(i);
        builder.Add(stem + ".m2", M2Fixtures::ModelBytes(M2Fixtures::Grid(vertices)));
        builder.Add(stem + "00.skin", M2Fixtures::SkinBytes(M2Fixtures::GridSkin(vertices, triangles, subMeshes)));
    }
    builder.Add("Creature\\Grid\\GridSkin.blp", BlpFixtures::Encode(Picture(256, 1), 256, 256,
                                                                    BlpFixtures::Encoding::Blp2Dxt1));
    return Write(builder, path);
}

// Bytes that zlib halves, so reading costs decompression as a client's does.
int Big(const std::string& path, int megabytes)
{
    if (Cached(path))
        return 0;
    std::mt19937 random(7);
    CMpqBuilder builder;
    for (int i = 0; i < megabytes; ++i) {
        std::vector<unsigned char> data(1 << 20);
        for (size_t at = 0; at < data.size(); ++at)
            data[at] = at % 64 < 32 ? static_cast<unsigned char>(random()) : static_cast<unsigned char>(at >> 6);
        char name[64];
        std::snprintf(name, sizeof name, "Data\\Part%02d\\Blob%05d.bin", i % 16, i);
        builder.Add(name, data);
    }
    return Write(builder, path);
}

int ReadLoop(const std::string& path)
{
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive)) {
        std::fprintf(stderr, "bench_batch: cannot open %s\n", path.c_str());
        return 1;
    }
    SFILE_FIND_DATA found;
    HANDLE search = SFileFindFirstFile(archive, "*", &found, nullptr);
    std::vector<unsigned char> buffer(1 << 16);
    unsigned long long total = 0;
    for (bool more = search != nullptr; more; more = SFileFindNextFile(search, &found)) {
        HANDLE file = nullptr;
        if (!SFileOpenFileEx(archive, found.cFileName, 0, &file))
            continue;
        DWORD read = 0;
        while (SFileReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) || read > 0) {
            total += read;
            if (read < buffer.size())
                break;
        }
        SFileCloseFile(file);
    }
    if (search != nullptr)
        SFileFindClose(search);
    SFileCloseArchive(archive);
    std::printf("%llu\n", total);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "textures" && argc == 4)
        return Textures(argv[2], std::atoi(argv[3]));
    if (command == "models" && argc == 4)
        return Models(argv[2], std::atoi(argv[3]));
    if (command == "big" && argc == 4)
        return Big(argv[2], std::atoi(argv[3]));
    if (command == "readloop" && argc == 3)
        return ReadLoop(argv[2]);
    if (command == "measure" && argc > 2)
        return MeasureCommand("bench_batch", argv + 2);
    std::fprintf(stderr, "usage: bench_batch textures|models|big PATH COUNT | readloop PATH | measure CMD ARG...\n");
    return 2;
}
