// bench_render make DIR        writes DIR/Data/bench.MPQ: the model benchmark's synthetic
//                              model, its skin and its texture
// bench_render frames DIR N    loads it and draws N frames of 512 x 512 each way, textured
//                              and untextured, then skinned (posed anew each frame) and
//                              unskinned; prints the median frame times and the GL
// Every mode prints key=value pairs on one line.
#include "M2Fixtures.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "MpqBuilder.h"
#include "OrbitCamera.h"
#include "RenderModel.h"
#include "ThumbnailRenderer.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// As the model benchmark's model.
const uint32_t Vertices = 100000;
const uint32_t Triangles = 150000;
const uint32_t SubMeshes = 50;
const char* const ModelName = "Creature\\Grid\\Grid.m2";
const char* const SkinName = "Creature\\Grid\\Grid00.skin";
const char* const TextureName = "Creature\\Grid\\GridSkin.blp";
const int Side = 512;
// Every vertex follows four of them; each turns a little in the one sequence.
const uint32_t Bones = 64;

int Make(const std::string& dir)
{
    std::filesystem::create_directories(dir + "/Data");
    CMpqBuilder archive;
    M2Fixtures::Model_t model = M2Fixtures::Grid(Vertices);
    model.sequences = {{0, 0, 1000, 0x20}};
    for (uint32_t b = 0; b < Bones; ++b) {
        M2Fixtures::Bone_t bone;
        // A turn of about a degree: the model keeps covering what it covers at rest.
        bone.rotation.times = {{0, 1000}};
        bone.rotation.values = {{0, 0, 0, 1, 0, 0, 0.01f, 0.99995f}};
        model.bones.push_back(bone);
    }
    for (uint32_t v = 0; v < model.vertices.size(); ++v) {
        M2Fixtures::Vertex_t& vertex = model.vertices[v];
        for (uint32_t k = 0; k < 4; ++k) {
            vertex.boneIndices[k] = static_cast<uint8_t>((v / 97 + k) % Bones);
            vertex.boneWeights[k] = k == 0 ? 255 - 3 * 64 : 64;
        }
    }
    archive.Add(ModelName, M2Fixtures::ModelBytes(model));
    archive.Add(SkinName, M2Fixtures::SkinBytes(M2Fixtures::GridSkin(Vertices, Triangles, SubMeshes)));
    archive.Add(TextureName, M2Fixtures::Texture(256, true));
    std::string error;
    if (!archive.Write(dir + "/Data/bench.MPQ", &error)) {
        std::cerr << "bench_render: " << error << '\n';
        return 1;
    }
    std::cout << "vertices=" << Vertices << " triangles=" << Triangles << '\n';
    return 0;
}

// Median time of one frame, drawn and finished, in milliseconds. With a
// pose, the bones are posed for each frame's moment first.
double FrameTime(CThumbnailRenderer& thumbnails, const COrbitCamera& camera, bool textured, int frames,
                 const CBonePose* pose = nullptr)
{
    CModelRenderer::DrawOptions_t options;
    options.textures = textured;
    std::vector<double> times;
    std::vector<float> bones;
    for (int i = 0; i < frames + 1; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (pose != nullptr) {
            pose->Evaluate(0, 0.05 * i, 0.05 * i, bones);
            thumbnails.Renderer().SetBones(bones);
        }
        thumbnails.Renderer().Draw(camera, Side, Side, options);
        thumbnails.Context().Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0)   // the first frame sets up the GL's state
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int Frames(const std::string& dir, int frames)
{
    // The software rasteriser, whatever GPU the machine has.
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    CModelObject model;
    if (model.Init(Figurant::Widen(dir + "/Data"), true) != 0 ||
        model.LoadModel(Figurant::Widen(dir + "/Data/bench.MPQ"), Figurant::Widen(ModelName)) != 0) {
        std::cerr << "bench_render: cannot load the model: " << model.LoadError() << "\n";
        return 1;
    }
    CRenderModel prepared;
    prepared.Build(model);
    if (prepared.Images().size() != 1) {
        std::cerr << "bench_render: the texture was not found\n";
        return 1;
    }
    CThumbnailRenderer thumbnails;
    std::string error;
    if (!thumbnails.Start(error) || !thumbnails.Context().SetSize(Side, Side, 1, error)) {
        std::cerr << "bench_render: " << error << '\n';
        return 1;
    }
    thumbnails.Renderer().SetModel(prepared);
    COrbitCamera camera;
    const Render::Bounds_t& bounds = prepared.Bounds();
    camera.Frame(glm::vec3(bounds.centre[0], bounds.centre[1], bounds.centre[2]), bounds.radius);
    // From above, where the grid's cells face the camera and cover the most.
    camera.SetAngles(0, 90);
    // Alternating rounds, so both meet the machine in the same mood.
    double textured = 1e9, plain = 1e9;
    for (int round = 0; round < 3; ++round) {
        textured = std::min(textured, FrameTime(thumbnails, camera, true, frames));
        plain = std::min(plain, FrameTime(thumbnails, camera, false, frames));
    }
    if (prepared.Bones() != Bones) {
        std::cerr << "bench_render: the model has no bones\n";
        return 1;
    }
    double skinned = 1e9, unskinned = 1e9;
    for (int round = 0; round < 3; ++round) {
        skinned = std::min(skinned, FrameTime(thumbnails, camera, true, frames, &prepared.Pose()));
        thumbnails.Renderer().SetBones({});
        unskinned = std::min(unskinned, FrameTime(thumbnails, camera, true, frames));
    }
    std::string renderer = thumbnails.Context().Renderer();
    std::replace(renderer.begin(), renderer.end(), ' ', '_');
    std::cout << "textured_ms=" << textured << " untextured_ms=" << plain << " skinned_ms=" << skinned
              << " unskinned_ms=" << unskinned << " renderer=" << renderer << '\n';
    thumbnails.Renderer().ClearModel();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "make")
        return Make(argv[2]);
    if (mode == "frames")
        return Frames(argv[2], argc > 3 ? std::max(3, std::atoi(argv[3])) : 10);
    std::cerr << "usage: bench_render make|frames DIR [FRAMES]\n";
    return 2;
}
