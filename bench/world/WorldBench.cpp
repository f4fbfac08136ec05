// The benchmark program of the world exports:
//   bench_world folder REALDATA DIR    writes DIR/world.MPQ holding the real
//                                      tile (World\Maps\Azeroth\...) and its
//                                      map index, and DIR/model.MPQ holding
//                                      a model of as many vertices and
//                                      triangles as the tile's terrain
//   bench_world measure CMD ARG...     runs CMD with its output thrown away and
//                                      prints "SECONDS PEAK_KB CPU_SECONDS"
#include "M2Fixtures.h"
#include "MeasureCommand.h"
#include "MpqBuilder.h"
#include "TempDir.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The real tile's terrain: 256 chunks of 145 vertices, 8 x 8 quads of four triangles.
const uint32_t TileVertices = 256 * 145;
const uint32_t TileTriangles = 256 * 8 * 8 * 4;

std::vector<unsigned char> FileBytes(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

int Folder(const std::string& real, const std::string& dir)
{
    CMpqBuilder world, model;
    world.Add("World\\Maps\\Azeroth\\Azeroth_38_46.adt", FileBytes(real + "/world/Azeroth_38_46.adt"));
    world.Add("World\\Maps\\Azeroth\\Azeroth.wdt", FileBytes(real + "/world/Azeroth.wdt"));
    model.Add("World\\Bench\\Grid.m2", M2Fixtures::ModelBytes(M2Fixtures::Grid(TileVertices)));
    model.Add("World\\Bench\\Grid00.skin", M2Fixtures::SkinBytes(M2Fixtures::GridSkin(TileVertices, TileTriangles, 256)));
    std::string error;
    if (!world.Write(dir + "/world.MPQ", &error) || !model.Write(dir + "/model.MPQ", &error)) {
        std::fprintf(stderr, "bench_world: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "folder")
        return Folder(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "measure")
        return MeasureCommand("bench_world", argv + 2);
    std::fprintf(stderr, "usage: bench_world folder REALDATA DIR | measure CMD ARG...\n");
    return 2;
}
