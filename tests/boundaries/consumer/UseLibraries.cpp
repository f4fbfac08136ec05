// Uses each public class of the installed libraries as a program outside the
// project would: Tincture decodes a small texture and writes it as PNG,
// Warbler reads a sound's format, Figurant lists archives, refuses a model and
// a texture it cannot find and names its export formats. Usage: use_libraries SCRATCH_DIR
#include "BLP2PNGObject.h"
#include "DSMP3Object.h"
#include "DSWaveObject.h"
#include "ModelObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    PutU16(bytes, at, value & 0xFFFF);
    PutU16(bytes, at + 2, value >> 16);
}

// A 2 x 1 BLP2 texture of uncompressed BGRA pixels with 8-bit alpha.
std::vector<uint8_t> Texture()
{
    const size_t dataAt = 148 + 1024;   // header, then the (unused) palette
    std::vector<uint8_t> blp(dataAt + 8, 0);
    blp[0] = 'B', blp[1] = 'L', blp[2] = 'P', blp[3] = '2';
    PutU32(blp, 4, 1);
    blp[8] = 3;     // uncompressed
    blp[9] = 8;     // alpha bits
    PutU32(blp, 12, 2);
    PutU32(blp, 16, 1);
    PutU32(blp, 20, dataAt);    // first mip level: offset, then size
    PutU32(blp, 84, 8);
    const uint8_t pixels[8] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
    std::copy(pixels, pixels + 8, blp.begin() + dataAt);
    return blp;
}

// 0.1 s of 16-bit mono PCM at 8000 Hz.
std::vector<uint8_t> Sound()
{
    const uint32_t frames = 800;
    std::vector<uint8_t> wav(44 + frames * 2, 0);
    std::copy_n("RIFF", 4, wav.begin());
    PutU32(wav, 4, uint32_t(wav.size() - 8));
    std::copy_n("WAVEfmt ", 8, wav.begin() + 8);
    PutU32(wav, 16, 16);
    PutU16(wav, 20, 1);
    PutU16(wav, 22, 1);
    PutU32(wav, 24, 8000);
    PutU32(wav, 28, 16000);
    PutU16(wav, 32, 2);
    PutU16(wav, 34, 16);
    std::copy_n("data", 4, wav.begin() + 36);
    PutU32(wav, 40, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        PutU16(wav, 44 + 2 * i, uint16_t(int16_t(8000 * std::sin(i * 0.3))));
    return wav;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring Wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

void UseTincture(const std::string& dir)
{
    const std::vector<uint8_t> blp = Texture();
    CBLP2PNGObject converter;
    CBLP2PNGObject::Image_t image;
    Check(converter.Decode(blp.data(), uint32_t(blp.size()), image) == CBLP2PNGObject::Success, "Tincture decodes");
    Check(image.width == 2 && image.height == 1 && image.hasAlpha, "Tincture reads the size and the alpha");
    Check(image.rgba == std::vector<uint8_t>({0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x80}),
          "Tincture gives RGBA pixels");
    Check(converter.WritePNG(image, dir + "/written.png") == 0, "Tincture writes a PNG");
    Check(converter.Convert(blp.data(), uint32_t(blp.size()), dir + "/converted.png") == 0, "Tincture converts");
    Check(Read(dir + "/converted.png").compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, "the PNG has its signature");
    const char junk[] = "JUNK";
    Check(converter.Decode(junk, 4, image) == CBLP2PNGObject::ErrorNotBLP, "Tincture refuses what is not a BLP");
    Check(std::string(CBLP2PNGObject::ResultText(CBLP2PNGObject::ErrorNotBLP)).size() > 0, "results have a text");
}

void UseWarbler(const std::string& dir)
{
    const std::string path = dir + "/tone.wav";
    Check(Write(path, Sound()), "the sound is written");
    CDSWaveObject wave;
    CDSoundObject& sound = wave;
    Check(sound.LoadLocalFile(path) == 0, "Warbler loads a WAV");
    Check(sound.IsReady() && !sound.IsPlaying(), "Warbler has it ready");
    Check(sound.GetFormatTag() == 1 && sound.GetChannels() == 1 && sound.GetSamples() == 8000 &&
              sound.GetBPS() == 16 && sound.GetBlockAlign() == 2 && sound.GetABPS() == 16000,
          "Warbler reads the format values");
    Check(std::fabs(sound.Duration() - 0.1) < 1e-6, "Warbler gives the duration");
    CDSMP3Object mp3;
    Check(mp3.LoadFile(Wide(path)) == -1 && !mp3.LastError().empty(), "Warbler's MP3 object refuses a WAV");
}

void UseFigurant(const std::string& dir)
{
    CModelObject model;
    Check(model.Init(Wide(dir), true) == 0, "Figurant lists a folder");
    Check(model.Init(Wide(dir + "/missing"), false) == -1, "Figurant refuses a missing folder");
    Check(model.LoadModel(Wide(dir + "/none.MPQ"), L"Creature\\Cube\\Cube.m2") == -1,
          "Figurant refuses a model it cannot read");
    CModelObject copy(model);
    CModelObject assigned;
    assigned = copy;
    CModelObject::Rows_t header, skinHeader, textures;
    assigned.Describe(header, skinHeader, textures);
    Check(header.empty() && skinHeader.empty() && textures.empty(), "nothing loaded, nothing described");
    Geometry::Model_t geometry;
    assigned.LoadedGeometry(geometry);
    Check(geometry.vertices.empty() && geometry.subMeshes.empty(), "nothing loaded, no geometry");
    std::vector<unsigned char> stored{1};
    Check(assigned.ReadTexture("Creature\\Cube\\Cube.blp", stored) == -1 && stored.empty(),
          "Figurant finds no texture where no archive holds it");
    Check(!CModelObject::ExportFormats().empty() && CModelObject::IsExportFormat(L"model.glb") &&
              !CModelObject::IsExportFormat(L"model.txt"),
          "Figurant names the formats it writes");
    Check(assigned.ToFile(Wide(dir + "/model.txt")) == -1 && !assigned.LastExport().error.empty(),
          "Figurant says why it writes no such format");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: use_libraries SCRATCH_DIR\n");
        return 2;
    }
    UseTincture(argv[1]);
    UseWarbler(argv[1]);
    UseFigurant(argv[1]);
    if (failures == 0)
        std::printf("Tincture, Warbler and Figurant used from outside\n");
    return failures == 0 ? 0 : 1;
}
