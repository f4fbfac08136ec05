// Mount benchmark helper.
//   bench_mount big PATH MIB   writes an archive holding one entry of MIB
//                              mebibytes, "Data\Big.bin", in zlib sectors that
//                              are half text-like and half random, as game
//                              data is (cached: kept when present)
#include "MpqBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "big") {
        std::fprintf(stderr, "usage: bench_mount big PATH MIB\n");
        return 2;
    }
    const std::string path = argv[2];
    if (std::filesystem::exists(path))
        return 0;
    const size_t size = size_t(std::atoi(argv[3])) << 20;
    std::vector<unsigned char> data(size);
    std::mt19937 random(7);
    for (size_t i = 0; i < size; ++i)
        data[i] = (i >> 12) % 2 ? static_cast<unsigned char>(random()) : static_cast<unsigned char>('a' + (i * 7 + i / 13) % 26);
    CMpqBuilder builder;
    builder.Add("Data\\Big.bin", data);
    std::string error;
    if (!builder.Write(path, &error)) {
        std::fprintf(stderr, "bench_mount: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
