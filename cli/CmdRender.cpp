#include "CliCommand.h"
#include "CliSupport.h"

#include "BLP2PNGObject.h"
#include "EntryBatch.h"
#include "ModelArgs.h"
#include "ModelDressing.h"
#include "RenderMotion.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "RenderModel.h"
#include "ThumbnailRenderer.h"
#include "VellumObject.h"
#include "WorldRender.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace {

const char* const Usage =
    "usage: vellum render DATA_DIR ARCHIVE MODEL|BUILDING|TILE OUT.png [--size WxH] [--yaw DEG] [--pitch DEG] [--quiet]\n"
    "       vellum render DATA_DIR ARCHIVE MODEL OUTDIR --turntable N [...]\n"
    "       vellum render --all DATA_DIR ARCHIVE OUTDIR [MASK] [--size WxH] [--yaw DEG] [--pitch DEG]\n"
    "                     [--jobs N]\n"
    "\n"
    "Draws the M2 model MODEL (its name inside ARCHIVE, for instance\n"
    "\"Creature\\DemoCube\\DemoCube.m2\"; \"/\" may stand for \"\\\") with its first\n"
    "skin and its textures into a PNG picture, as the window's model view shows it: textured, lit\n"
    "from above left, on a clear background (alpha 0 where the model is not).\n"
    "The camera looks at the centre of the model's bounds from the model's\n"
    "front (its +X axis) with Z up, so that the bounding sphere fills 90% of\n"
    "the picture's smaller side.\n"
    "  --size WxH   the picture's size in pixels (default 512x512)\n"
    "  --yaw DEG    turns the camera about the model's Z axis (default 0)\n"
    "  --pitch DEG  raises the camera, -90 to 90 (90 looks straight down)\n"
    "  --anim NAME|ID  draws the model as that animation moves it (its name,\n"
    "               \"Walk\" or \"Stand 2\", or its number in the model's list;\n"
    "               skinned as the game does, up to four bones a vertex)\n"
    "  --time SECONDS  the moment of the animation (default 0), looped over its\n"
    "               length; global sequences run on the same clock\n"
    "  --turntable N  N pictures around the model, each turned 360/N degrees\n"
    "               further from --yaw, into OUTDIR/NAME_000.png ... (NAME: the\n"
    "               model's file name without its suffix)\n"
    "A line on stderr sums up the picture (textures not found); --quiet\n"
    "leaves it out.\n"
    "With --all, every listed model matching MASK (default \"*.m2\") is drawn\n"
    "into OUTDIR/<entry path>.png, recreating the archive's directories below\n"
    "OUTDIR; names that would leave OUTDIR are refused and reported, the rest\n"
    "goes on. --jobs N draws N models at once (default: the number of\n"
    "processors); each picture appears only when complete, so an interrupted\n"
    "run leaves no partial file.\n"
    "A texture missing from ARCHIVE is looked for in the archives under\n"
    "DATA_DIR (every file whose name contains \".MPQ\"); a texture no archive\n"
    "holds leaves its part plain grey.\n"
    "When ARCHIVE is a data folder, its archives are read as one merged view\n"
    "(--locale L picks the locale folder): the model, its skin and each\n"
    "texture come from the last archive in load order that holds them, and\n"
    "DATA_DIR is not searched. --listfile FILE adds names for --all.\n"
    "No window or display is needed: where the machine has no GPU, Mesa's\n"
    "software rasteriser draws.\n"
    "A building (.wmo, with its doodad set 0) or a terrain tile (.adt, with its\n"
    "placed models and buildings) is drawn the same way, its files read from\n"
    "ARCHIVE; terrain is drawn in a plain colour.\n"
    "A creature model is dressed as the client's tables show it:\n" VELLUM_DRESSING_USAGE;

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    if (w.find_first_not_of("0123456789") != std::string::npos || h.find_first_not_of("0123456789") != std::string::npos ||
        w.size() > 5 || h.size() > 5)
        return false;
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return width >= 1 && height >= 1 && width <= 8192 && height <= 8192;
}

bool ParseAngle(const std::string& text, float& degrees)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
        return false;
    degrees = static_cast<float>(value);
    return true;
}

// Draws the loaded model into a PNG file; "" when it worked, else why not.
std::string Draw(CModelObject& models, CThumbnailRenderer& thumbnails, const std::string& out,
                 CThumbnailRenderer::View_t view, unsigned& texturesMissing, const Cli::CRenderMotion& motion)
{
    CRenderModel prepared;
    prepared.Build(models);
    texturesMissing += prepared.TexturesMissing();
    const std::string unposed = motion.Pose(prepared, view.bones);
    if (!unposed.empty())
        return unposed;
    CBLP2PNGObject::Image_t picture;
    std::string error;
    if (!thumbnails.Render(prepared, view, picture.rgba, error))
        return error;
    picture.width = static_cast<uint32_t>(view.width);
    picture.height = static_cast<uint32_t>(view.height);
    picture.hasAlpha = true;
    const int written = CBLP2PNGObject().WritePNG(picture, out);
    return written == 0 ? std::string() : CBLP2PNGObject::ResultText(written);
}

// The pictures of a turntable into folder (made when missing).
int DrawTurntable(CModelObject& models, CThumbnailRenderer& thumbnails, const std::string& model,
                  const std::string& folder, CThumbnailRenderer::View_t view, const Cli::CRenderMotion& motion)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (!std::filesystem::is_directory(folder, code))
        return Cli::Fail("cannot make folder " + folder);
    const float first = view.yaw;
    unsigned texturesMissing = 0;
    for (int i = 0; i < motion.Turntable(); ++i) {
        view.yaw = first + 360.0f * static_cast<float>(i) / static_cast<float>(motion.Turntable());
        const std::string out = Cli::CRenderMotion::TurntablePath(folder, model, i);
        const std::string why = Draw(models, thumbnails, out, view, texturesMissing, motion);
        if (!why.empty())
            return Cli::Fail("cannot render " + out + ": " + why);
    }
    return 0;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all", "--quiet"},
                      Cli::WithArchiveOptions(Cli::CModelDressing::WithOptions(
                          Cli::CRenderMotion::WithOptions({"--size", "--yaw", "--pitch", "--jobs"}))));
    if (parsed.Help())
        return Cli::Help(RenderCommand);
    if (!parsed.Ok())
        return Cli::UsageError(RenderCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    if (all ? (positional.size() < 3 || positional.size() > 4) : positional.size() != 4)
        return Cli::UsageError(RenderCommand);

    Cli::CModelDressing dressing;
    if (const int failed = dressing.Parse(parsed, all, RenderCommand))
        return failed;
    Cli::CRenderMotion motion;
    if (const int failed = motion.Parse(parsed, all, RenderCommand))
        return failed;
    CThumbnailRenderer::View_t view;
    const auto sizes = parsed.Values("--size"), yaws = parsed.Values("--yaw"), pitches = parsed.Values("--pitch");
    if (sizes.size() > 1 || yaws.size() > 1 || pitches.size() > 1)
        return Cli::UsageError(RenderCommand, "each option may be given once");
    if (!sizes.empty() && !ParseSize(sizes[0], view.width, view.height))
        return Cli::UsageError(RenderCommand, "--size takes WIDTHxHEIGHT, 1 to 8192 pixels each (512x512)");
    if (!yaws.empty() && !ParseAngle(yaws[0], view.yaw))
        return Cli::UsageError(RenderCommand, "--yaw takes degrees");
    if (!pitches.empty() && (!ParseAngle(pitches[0], view.pitch) || view.pitch < -90 || view.pitch > 90))
        return Cli::UsageError(RenderCommand, "--pitch takes degrees from -90 to 90");
    unsigned jobs = 1;
    std::string jobsWrong;
    if (!Cli::JobCount(parsed, jobs, jobsWrong))
        return Cli::UsageError(RenderCommand, jobsWrong);

    const std::string& dataDir = positional[0];
    const std::string& archivePath = positional[1];
    if (!all && Cli::IsWorldEntry(positional[2]))
        return Cli::RenderWorld(archivePath, positional[2], positional[3], view, parsed);
    CModelObject models;
    CVellumObject archive;
    if (const int failed = Cli::PrepareModels(models, dataDir, archivePath, all, parsed, archive))
        return failed;
    dressing.UseClient(dataDir, archivePath, archive, parsed);
    CThumbnailRenderer thumbnails;
    std::string error;
    if (!thumbnails.Start(error))
        return Cli::Fail("cannot draw without a window: " + error);

    if (!all) {
        const std::string model = Cli::ModelArgs::EntryName(positional[2]);
        if (models.LoadModel(Figurant::Widen(archivePath), Figurant::Widen(model)) != 0)
            return Cli::Fail(models.LoadError() + " (in " + archivePath + ")");
        const std::string undressed = Cli::DressAndSay(dressing, models, model);
        if (!undressed.empty())
            return Cli::Fail(undressed);
        unsigned texturesMissing = 0;
        if (motion.Turntable() > 0)
            return DrawTurntable(models, thumbnails, model, positional[3], view, motion);
        const std::string why = Draw(models, thumbnails, positional[3], view, texturesMissing, motion);
        if (!why.empty())
            return Cli::Fail("cannot render " + positional[3] + ": " + why);
        if (!parsed.Flag("--quiet"))
            std::cerr << "rendered " << model << " into " << positional[3] << "; "
                      << Cli::ModelArgs::Count(texturesMissing, "texture", "textures") << " not found\n";
        return 0;
    }

    std::atomic<unsigned> texturesMissing{0};
    Cli::EntryBatch_t batch;
    batch.pastVerb = "rendered";
    batch.verb = "render";
    batch.noun = "models";
    batch.suffix = ".png";
    batch.takes = Cli::ModelArgs::IsModel;
    batch.jobs = jobs;
    // The dressing's tables are read once and shared by the workers.
    std::mutex dressingLock;
    batch.makerFor = [&](size_t worker) -> Cli::EntryBatch_t::Make_t {
        // One job draws on this thread with what is ready; each of several
        // has a model library and a drawing context of its own.
        struct Worker_t {
            CModelObject* models = nullptr;
            CThumbnailRenderer* thumbnails = nullptr;
            CModelObject ownModels;
            CThumbnailRenderer ownThumbnails;
            std::string failure;
        };
        auto state = std::make_shared<Worker_t>();
        state->models = &models;
        state->thumbnails = &thumbnails;
        if (jobs > 1) {
            CVellumObject folder;
            std::string error;
            if (worker > 0 && Cli::PrepareModels(state->ownModels, dataDir, archivePath, false, parsed, folder) != 0)
                state->failure = "the models cannot be read";
            else if (!state->ownThumbnails.Start(error))
                state->failure = "cannot draw without a window: " + error;
            if (worker > 0)
                state->models = &state->ownModels;
            state->thumbnails = &state->ownThumbnails;
        }
        return [&, state](const std::string& entry, const std::string& path) {
            if (!state->failure.empty())
                return state->failure;
            if (state->models->LoadModel(Figurant::Widen(archivePath), Figurant::Widen(entry)) != 0)
                return state->models->LoadError();
            {
                std::lock_guard<std::mutex> hold(dressingLock);
                const std::string undressed = Cli::DressForBatch(dressing, *state->models, entry, *batch.notes);
                if (!undressed.empty())
                    return undressed;
            }
            unsigned missing = 0;
            const std::string failed = Draw(*state->models, *state->thumbnails, path, view, missing, motion);
            texturesMissing += missing;
            return failed;
        };
    };
    batch.details = [&] { return Cli::ModelArgs::Count(texturesMissing, "texture", "textures") + " not found"; };
    return Cli::RunEntryBatch(archive, positional[2],
                              positional.size() > 3 && !positional[3].empty() ? positional[3] : "*.m2", batch);
}

} // namespace

const CliCommand_t RenderCommand = {"render", "draw an M2 model into a PNG picture (no window needed)", Usage, Run};
