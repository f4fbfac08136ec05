// bench_modellib make DIR             writes DIR/Data/bench.MPQ (the model and its skin)
// bench_modellib export DIR N [EXT]   best of N: Init + LoadModel + ToXFile (or ToFile
//                                     to export.EXT, EXT one of x glb gltf obj fbx dae)
// bench_modellib plain DIR N          best of N: the same text with plain formatted output
// bench_modellib peak DIR [EXT]       one export; prints the peak resident memory
// Every mode prints key=value pairs on one line.
#include "M2Fixtures.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "MpqBuilder.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const uint32_t Vertices = 100000;
const uint32_t Triangles = 150000;
const uint32_t SubMeshes = 50;
const char* const ModelName = "Creature\\Grid\\Grid.m2";
const char* const SkinName = "Creature\\Grid\\Grid00.skin";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const std::string& dir)
{
    const std::vector<unsigned char> model = M2Fixtures::ModelBytes(M2Fixtures::Grid(Vertices));
    const std::vector<unsigned char> skin = M2Fixtures::SkinBytes(M2Fixtures::GridSkin(Vertices, Triangles, SubMeshes));
    std::filesystem::create_directories(dir + "/Data");
    CMpqBuilder archive;
    archive.Add(ModelName, model);
    archive.Add(SkinName, skin);
    std::string error;
    if (!archive.Write(dir + "/Data/bench.MPQ", &error)) {
        std::cerr << "bench_modellib: " << error << '\n';
        return 1;
    }
    std::cout << "model_bytes=" << model.size() << " skin_bytes=" << skin.size() << '\n';
    return 0;
}

// The .x export goes through ToXFile as the window's "To &X .." does; the
// other formats through ToFile.
bool ExportOnce(const std::string& dir, const std::string& extension)
{
    CModelObject exporter;
    if (exporter.Init(Figurant::Widen(dir + "/Data"), true) != 0 ||
        exporter.LoadModel(Figurant::Widen(dir + "/Data/bench.MPQ"), Figurant::Widen(ModelName)) != 0)
        return false;
    const std::wstring path = Figurant::Widen(dir + "/export." + extension);
    return (extension == "x" ? exporter.ToXFile(path) : exporter.ToFile(path)) == 0;
}

int Export(const std::string& dir, int rounds, const std::string& extension)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!ExportOnce(dir, extension)) {
            std::cerr << "bench_modellib: export failed\n";
            return 1;
        }
        best = std::min(best, Seconds(start));
    }
    std::cout << "export_s=" << best << " bytes=" << std::filesystem::file_size(dir + "/export." + extension)
              << '\n';
    return 0;
}

// The same lines the export writes for each sub-mesh, from arrays already in
// memory, through a plain stream: what writing that much text costs anyway.
int Plain(const std::string& dir, int rounds)
{
    const M2Fixtures::Model_t model = M2Fixtures::Grid(Vertices);
    const M2Fixtures::Skin_t skin = M2Fixtures::GridSkin(Vertices, Triangles, SubMeshes);
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::ofstream out(dir + "/plain.x");
        out.precision(6);
        out << "xof 0303txt 0032\n";
        for (const M2Fixtures::SubMesh_t& sub : skin.subMeshes) {
            const uint32_t vc = sub.vertexCount;
            const uint32_t tc = sub.indexCount / 3;
            const uint32_t ft = sub.firstIndex / 3;
            auto faces = [&](const char* indent) {
                out << indent << tc << ";\n";
                for (uint32_t t = 0; t < tc; ++t) {
                    const uint16_t* f = &skin.indices[(ft + t) * 3];
                    out << indent << "3;" << f[0] - sub.firstVertex << ',' << f[1] - sub.firstVertex << ','
                        << f[2] - sub.firstVertex << ';' << (t + 1 < tc ? "," : ";") << '\n';
                }
            };
            out << "\nFrame Frame" << sub.key << " {\n  Mesh {\n    " << vc << ";\n";
            for (uint32_t v = 0; v < vc; ++v) {
                const float* p = model.vertices[sub.firstVertex + v].position;
                out << "    " << p[0] << ';' << p[1] << ';' << p[2] << ';' << (v + 1 < vc ? "," : ";") << '\n';
            }
            faces("    ");
            out << "    MeshNormals { \n      " << vc << ";\n";
            for (uint32_t v = 0; v < vc; ++v) {
                const float* n = model.vertices[sub.firstVertex + v].normal;
                out << "      " << n[0] << ';' << n[1] << ';' << n[2] << ';' << (v + 1 < vc ? "," : ";") << '\n';
            }
            faces("      ");
            out << "    }\n    MeshTextureCoords {\n      " << vc << ";\n";
            for (uint32_t v = 0; v < vc; ++v) {
                const float* uv = model.vertices[sub.firstVertex + v].texCoord;
                out << "      " << uv[0] << ';' << uv[1] << ';' << (v + 1 < vc ? "," : ";") << '\n';
            }
            out << "    }\n    MeshMaterialList {\n      1;\n      " << tc << ";\n";
            for (uint32_t t = 0; t < tc; ++t)
                out << "      0" << (t + 1 < tc ? "," : ";") << '\n';
            out << "      { Material0}\n    }\n  }\n}\n";
        }
        out.close();
        best = std::min(best, Seconds(start));
    }
    std::cout << "plain_s=" << best << " plain_bytes=" << std::filesystem::file_size(dir + "/plain.x") << '\n';
    return 0;
}

int Peak(const std::string& dir, const std::string& extension)
{
    const long before = PeakKilobytes();
    if (!ExportOnce(dir, extension)) {
        std::cerr << "bench_modellib: export failed\n";
        return 1;
    }
    std::cout << "start_kb=" << before << " peak_kb=" << PeakKilobytes() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string extension = mode == "peak" ? (argc > 3 ? argv[3] : "x") : (argc > 4 ? argv[4] : "x");
    if (mode == "make")
        return Make(argv[2]);
    if (mode == "export")
        return Export(argv[2], rounds, extension);
    if (mode == "plain")
        return Plain(argv[2], rounds);
    if (mode == "peak")
        return Peak(argv[2], extension);
    std::cerr << "usage: bench_modellib make|export|plain|peak DIR [ROUNDS] [EXT]\n";
    return 2;
}
