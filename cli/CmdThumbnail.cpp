#include "CliCommand.h"
#include "CliSupport.h"

#include "BLP2PNGObject.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "RenderModel.h"
#include "ThumbnailRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum thumbnail IN OUT.png SIZE\n"
    "\n"
    "Writes a picture of the BLP texture or M2 model IN (a file on disk, told\n"
    "apart by its first bytes) into OUT.png, at most SIZE pixels wide and high\n"
    "(1 to 2048): the texture's top mip level scaled down, or the model drawn\n"
    "as 'vellum render' draws it. A model file alone has no textures beside it:\n"
    "it is drawn plain. File managers call this through the thumbnailer\n"
    "entry (/usr/share/thumbnailers/vellum.thumbnailer).\n";

bool ReadHead(const std::string& path, char head[4])
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const bool ok = std::fread(head, 1, 4, file) == 4;
    std::fclose(file);
    return ok;
}

bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char buffer[1 << 16];
    size_t got = 0;
    bool ok = true;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        ok = bytes.size() + got <= CBLP2PNGObject::MaxFileSize;
        if (ok)
            bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Scales the picture down to fit size x size, each output pixel the mean of
// the input pixels it covers (colours weighted by their alpha, so clear
// pixels do not darken the edges).
CBLP2PNGObject::Image_t Fit(const CBLP2PNGObject::Image_t& in, uint32_t size)
{
    if (in.width <= size && in.height <= size)
        return in;
    const double scale = double(size) / std::max(in.width, in.height);
    CBLP2PNGObject::Image_t out;
    out.width = std::max<uint32_t>(1, uint32_t(in.width * scale + 0.5));
    out.height = std::max<uint32_t>(1, uint32_t(in.height * scale + 0.5));
    out.hasAlpha = in.hasAlpha;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (uint32_t y = 0; y < out.height; ++y) {
        const uint32_t y0 = uint32_t(uint64_t(y) * in.height / out.height);
        const uint32_t y1 = std::max(y0 + 1, uint32_t(uint64_t(y + 1) * in.height / out.height));
        for (uint32_t x = 0; x < out.width; ++x) {
            const uint32_t x0 = uint32_t(uint64_t(x) * in.width / out.width);
            const uint32_t x1 = std::max(x0 + 1, uint32_t(uint64_t(x + 1) * in.width / out.width));
            double sum[4] = {0, 0, 0, 0};
            for (uint32_t sy = y0; sy < y1; ++sy) {
                for (uint32_t sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &in.rgba[(size_t(sy) * in.width + sx) * 4];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * double(p[3]);
                    sum[3] += p[3];
                }
            }
            const double count = double(x1 - x0) * (y1 - y0);
            uint8_t* q = &out.rgba[(size_t(y) * out.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                q[c] = sum[3] > 0 ? uint8_t(sum[c] / sum[3] + 0.5) : 0;
            q[3] = uint8_t(sum[3] / count + 0.5);
        }
    }
    return out;
}

std::string TextureThumbnail(const std::string& in, const std::string& out, uint32_t size)
{
    std::vector<unsigned char> bytes;
    if (!ReadWhole(in, bytes))
        return "cannot read it";
    CBLP2PNGObject converter;
    CBLP2PNGObject::Image_t image;
    const int decoded = converter.Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), image);
    if (decoded != 0)
        return CBLP2PNGObject::ResultText(decoded);
    const int written = converter.WritePNG(Fit(image, size), out);
    return written == 0 ? std::string() : CBLP2PNGObject::ResultText(written);
}

std::string ModelThumbnail(const std::string& in, const std::string& out, uint32_t size)
{
    CModelObject model;
    if (model.LoadModelFile(Figurant::Widen(in)) != 0)
        return "the model or the \"00.skin\" file beside it cannot be read";
    CThumbnailRenderer renderer;
    std::string error;
    if (!renderer.Start(error))
        return "cannot draw without a window: " + error;
    CRenderModel prepared;
    prepared.Build(model);
    CThumbnailRenderer::View_t view;
    view.width = view.height = static_cast<int>(size);
    CBLP2PNGObject::Image_t picture;
    if (!renderer.Render(prepared, view, picture.rgba, error))
        return error;
    picture.width = picture.height = size;
    picture.hasAlpha = true;
    const int written = CBLP2PNGObject().WritePNG(picture, out);
    return written == 0 ? std::string() : CBLP2PNGObject::ResultText(written);
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, {});
    if (parsed.Help())
        return Cli::Help(ThumbnailCommand);
    if (!parsed.Ok())
        return Cli::UsageError(ThumbnailCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 3)
        return Cli::UsageError(ThumbnailCommand);
    const std::string& in = positional[0];
    const std::string& out = positional[1];
    char* end = nullptr;
    const long size = std::strtol(positional[2].c_str(), &end, 10);
    if (end == positional[2].c_str() || *end != '\0' || size < 1 || size > 2048)
        return Cli::UsageError(ThumbnailCommand, "SIZE takes 1 to 2048 pixels");

    char head[4];
    if (!ReadHead(in, head))
        return Cli::Fail("cannot read " + in);
    std::string why;
    if (std::memcmp(head, "BLP1", 4) == 0 || std::memcmp(head, "BLP2", 4) == 0)
        why = TextureThumbnail(in, out, static_cast<uint32_t>(size));
    else if (std::memcmp(head, "MD20", 4) == 0)
        why = ModelThumbnail(in, out, static_cast<uint32_t>(size));
    else
        why = "it is neither a BLP texture nor an M2 model";
    return why.empty() ? 0 : Cli::Fail("cannot make a thumbnail of " + in + ": " + why);
}

} // namespace

const CliCommand_t ThumbnailCommand = {"thumbnail", "draw a small picture of a BLP texture or M2 model file", Usage, Run};
