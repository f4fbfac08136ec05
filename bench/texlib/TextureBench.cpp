// Writes a 1024 x 1024 DXT5 and a 1024 x 1024 palettized texture into DIR,
// times decoding alone and decoding plus PNG writing in this process, and
// leaves the decoded pixels as DIR/NAME.rgba for run.sh to hand to
// ImageMagick. Prints one line per texture:
//   NAME decode_ms=... megapixels_per_s=... convert_ms=... png_bytes=...
// Usage: bench_texlib DIR [ROUNDS]
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const uint32_t Side = 1024;

// Smooth value noise in a few octaves: broad shapes with fine detail, closer
// to a painted texture than a flat pattern, so PNG compression works as hard
// as on real art.
std::vector<unsigned char> Picture()
{
    auto lattice = [](int x, int y, int seed) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                     static_cast<uint32_t>(seed) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    auto noise = [&](double x, double y, int seed) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
        const double c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
    };
    std::vector<unsigned char> rgba(static_cast<size_t>(Side) * Side * 4);
    for (uint32_t y = 0; y < Side; ++y)
        for (uint32_t x = 0; x < Side; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * Side + x) * 4];
            for (int c = 0; c < 4; ++c) {
                double v = 0, scale = 1.0 / 128, weight = 0.5;
                for (int octave = 0; octave < 5; ++octave, scale *= 2, weight /= 2)
                    v += weight * noise(x * scale, y * scale, c * 10 + octave);
                p[c] = static_cast<unsigned char>(std::min(255.0, v * 270));
            }
        }
    return rgba;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_texlib DIR [ROUNDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::filesystem::create_directories(dir);

    const std::vector<unsigned char> picture = Picture();
    const struct {
        const char* name;
        BlpFixtures::Encoding encoding;
    } textures[] = {{"dxt5", BlpFixtures::Encoding::Blp2Dxt5}, {"palette", BlpFixtures::Encoding::Blp2Palette}};

    CBLP2PNGObject converter;
    for (const auto& texture : textures) {
        const std::vector<unsigned char> blp = BlpFixtures::Encode(picture, Side, Side, texture.encoding, 8);
        const std::string blpPath = dir + "/" + texture.name + ".blp";
        std::ofstream(blpPath, std::ios::binary).write(reinterpret_cast<const char*>(blp.data()), blp.size());

        std::vector<double> decodeTimes, convertTimes;
        CBLP2PNGObject::Image_t image;
        for (int r = 0; r < rounds * 3; ++r) {
            const auto start = std::chrono::steady_clock::now();
            if (converter.Decode(blp.data(), static_cast<uint32_t>(blp.size()), image) != 0) {
                std::fprintf(stderr, "bench_texlib: %s does not decode\n", texture.name);
                return 1;
            }
            decodeTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        const std::string pngPath = dir + "/" + texture.name + ".png";
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            if (converter.Convert(blpPath, pngPath) != 0) {
                std::fprintf(stderr, "bench_texlib: %s does not convert\n", texture.name);
                return 1;
            }
            convertTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        std::ofstream(dir + "/" + texture.name + ".rgba", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());

        const double decodeMs = Median(decodeTimes);
        std::printf("%s decode_ms=%.3f megapixels_per_s=%.1f convert_ms=%.2f png_bytes=%ju\n", texture.name,
                    decodeMs, Side * double(Side) / 1e6 / (decodeMs / 1000), Median(convertTimes),
                    static_cast<uintmax_t>(std::filesystem::file_size(pngPath)));
    }
    return 0;
}
