// bench_world_view frames N   draws a terrain tile alone and with 200 placed models
//                             (one 1,000-triangle model placed 200 times), N frames of
//                             512 x 512 each way in the headless context; prints the
//                             median frame times, the draw calls and the triangles.
// Prints key=value pairs on one line.
#include "FolderEntrySource.h"
#include "HeadlessContext.h"
#include "M2Fixtures.h"
#include "MPQADTObject.h"
#include "OrbitCamera.h"
#include "TempDir.h"
#include "WorldDrawList.h"
#include "WorldRenderer.h"
#include "WorldViewFixtures.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace {

const unsigned Placements = 200;
const uint32_t ModelVertices = 1000;
const uint32_t ModelTriangles = 1000;
const int Side = 512;

double FrameTime(CWorldRenderer& renderer, CHeadlessContext& context, const COrbitCamera& camera, int frames)
{
    CWorldRenderer::DrawOptions_t options;
    std::vector<double> times;
    for (int i = 0; i < frames + 1; ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Draw(camera, Side, Side, options);
        context.Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int Frames(int frames)
{
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    CTempDir dir;
    WorldViewFixtures::Entries entries = WorldViewFixtures::Make(Placements);
    // A model of a tree's size in place of the fixtures' cube.
    entries[WorldViewFixtures::Model] = M2Fixtures::ModelBytes(M2Fixtures::Grid(ModelVertices));
    entries["World\\Generic\\Cube\\Cube00.skin"] =
        M2Fixtures::SkinBytes(M2Fixtures::GridSkin(ModelVertices, ModelTriangles, 4));
    entries["Creature\\Grid\\GridSkin.blp"] = M2Fixtures::Texture(128, true);
    if (!WorldViewFixtures::WriteFolder(dir.Path(), entries)) {
        std::cerr << "bench_world_view: cannot write the fixtures\n";
        return 1;
    }
    CMPQADTObject tile(std::make_shared<CFolderEntrySource>(dir.Path()));
    std::string error, status;
    if (tile.Open(WorldViewFixtures::Tile, error) != 0) {
        std::cerr << "bench_world_view: " << error << '\n';
        return 1;
    }
    const std::unique_ptr<CWorldDrawList> alone = tile.Build(false, status);
    const std::unique_ptr<CWorldDrawList> placed = tile.Build(true, status);
    if (placed->Instances().size() != Placements) {
        std::cerr << "bench_world_view: the models were not placed: " << status << '\n';
        return 1;
    }
    CHeadlessContext context;
    if (!context.Create(error) || !context.SetSize(Side, Side, 1, error)) {
        std::cerr << "bench_world_view: " << error << '\n';
        return 1;
    }
    context.Bind();
    CWorldRenderer renderer;
    if (!renderer.Init(error)) {
        std::cerr << "bench_world_view: " << error << '\n';
        return 1;
    }
    // Framed on the tile with its models, the same view both ways.
    COrbitCamera camera;
    const Render::Bounds_t bounds = placed->Bounds();
    camera.Frame(glm::vec3(bounds.centre[0], bounds.centre[1], bounds.centre[2]), bounds.radius);
    camera.SetAngles(30, 35);
    double tileMs = 1e9, placedMs = 1e9;
    CWorldRenderer::FrameCounts_t tileCounts, placedCounts;
    for (int round = 0; round < 3; ++round) {
        renderer.SetList(*alone);
        tileMs = std::min(tileMs, FrameTime(renderer, context, camera, frames));
        tileCounts = renderer.LastFrame();
        renderer.SetList(*placed);
        placedMs = std::min(placedMs, FrameTime(renderer, context, camera, frames));
        placedCounts = renderer.LastFrame();
    }
    renderer.Release();
    std::string name = context.Renderer();
    std::replace(name.begin(), name.end(), ' ', '_');
    std::cout << "tile_ms=" << tileMs << " placed_ms=" << placedMs << " tile_calls=" << tileCounts.drawCalls
              << " placed_calls=" << placedCounts.drawCalls << " tile_triangles=" << tileCounts.triangles
              << " placed_triangles=" << placedCounts.triangles << " renderer=" << name << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "frames")
        return Frames(std::max(1, std::atoi(argv[2])));
    std::cerr << "usage: bench_world_view frames N\n";
    return 2;
}
