/*
 * Runs the m2x subcommand, which exports one M2 model or a batch of them with their textures. Run
 * checks the options and goes to ExportOne or ExportAll. ExportOne prepares the exporter, loads
 * the model, dresses it and writes it, in that order, since each step works on what the one before
 * left in the same CModelObject. ExportAll gives the per-model work to CModelBatch and the walk
 * over the entries to RunEntryBatch. The dressing is parsed once in Run and passed by reference to
 * whichever path is taken.
 */
#include "CliCommand.h"
#include "CliSupport.h"

#include "EntryBatch.h"
#include "ModelBatch.h"
#include "ModelArgs.h"
#include "ModelDressing.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "VellumObject.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// VELLUM_DRESSING_USAGE is joined on by the compiler, so it must expand to a string literal.
const char* const Usage =
    "usage: vellum m2x DATA_DIR ARCHIVE MODEL OUT\n"
    "       vellum m2x --all DATA_DIR ARCHIVE OUTDIR [MASK] [--format EXT] [--jobs N]\n"
    "\n"
    "Exports the M2 model MODEL (its name inside ARCHIVE, for instance\n"
    "\"Creature\\DemoCube\\DemoCube.m2\"; \"/\" may stand for \"\\\") with its first\n"
    "skin (MODEL up to its last \".\" followed by \"00.skin\") in the format OUT's\n"
    "extension names:\n"
    "  .glb   glTF binary, textures inside\n"
    "  .gltf  glTF with a .bin and PNG textures beside it\n"
    "  .obj   Wavefront OBJ with a .mtl and PNG textures beside it\n"
    "  .fbx   FBX (binary, 7.4) with PNG textures beside it\n"
    "  .dae   COLLADA with PNG textures beside it\n"
    "  .x     DirectX .x text with PNG textures beside it, named as the .x\n"
    "         file refers to them\n"
    "glTF and FBX carry the skeleton and every animation whose keys the model\n"
    "file holds (those kept in separate .anim files are skipped and counted;\n"
    "keys that leave the file are dropped and counted).\n"
    "A model or skin whose tables leave its file is refused: nothing is\n"
    "written and the exit code is 1.\n"
    "A line on stderr sums up the export (meshes, materials, joints,\n"
    "animations, textures not found); --quiet leaves it out.\n"
    "With --all, every listed model (\".m2\") matching MASK (default \"*.m2\") is\n"
    "exported into OUTDIR/<entry path>.EXT (EXT from --format, default glb),\n"
    "recreating the archive's directories below OUTDIR; names that would leave\n"
    "OUTDIR are refused and reported, the rest goes on. --jobs N exports N\n"
    "models at once (default: the number of processors); each model's files\n"
    "appear only when complete, so an interrupted run leaves no partial file.\n"
    "A texture missing from ARCHIVE is looked for in the archives under\n"
    "DATA_DIR (every file whose name contains \".MPQ\"); a texture no archive\n"
    "holds leaves a plain material (the .x file still names it). Nothing is\n"
    "written into an archive.\n"
    "When ARCHIVE is a data folder, its archives are read as one merged view\n"
    "(--locale L picks the locale folder): the model, its skin and each\n"
    "texture come from the last archive in load order that holds them, and\n"
    "DATA_DIR is not searched. --listfile FILE adds names for --all.\n"
    "A creature model is dressed as the client's tables show it:\n" VELLUM_DRESSING_USAGE;

using Cli::ModelArgs::Count;

// The animations, what was left out of them, and the textures not found.
std::string Details(unsigned animations, unsigned inAnimFiles, unsigned tracksDropped, unsigned texturesMissing)
{
    // Animations, skipped sequences and missing textures are given even when zero, while dropped
    // tracks appear only when there are some. Counts of 3, 1, 0 and 2 give "3 animations, 1
    // sequence in .anim files skipped, 2 textures not found". Both the single export and the batch
    // use this wording.
    std::string text = Count(animations, "animation", "animations") + ", " +
                       Count(inAnimFiles, "sequence", "sequences") + " in .anim files skipped, ";
    if (tracksDropped != 0)
        text += Count(tracksDropped, "track", "tracks") + " with keys outside the file dropped, ";
    return text + Count(texturesMissing, "texture", "textures") + " not found";
}

int ExportOne(const std::string& dataDir, const std::string& archive, const std::string& model,
              const std::string& out, const Cli::CArgs& parsed, Cli::CModelDressing& dressing)
{
    // ToFile takes a wide path, so OUT is converted first; a name that is not UTF-8 then fails
    // before any archive is opened.
    std::wstring outPath;
    if (!Cli::WideFromUTF8(out, outPath))
        return Cli::Fail("cannot write " + out + ": the path is not UTF-8");
    CModelObject exporter;
    CVellumObject folder;
    if (const int failed = Cli::PrepareModels(exporter, dataDir, archive, false, parsed, folder))
        return failed;
    // Zero means loaded. On failure the reason comes from the exporter, and the archive's name is
    // added because a model name alone does not say where it was looked for.
    if (exporter.LoadModel(Figurant::Widen(archive), Figurant::Widen(model)) != 0)
        return Cli::Fail(exporter.LoadError() + " (in " + archive + ")");
    // The client's tables are attached after PrepareModels has opened the folder and before
    // DressAndSay, which needs them to choose the model's look.
    dressing.UseClient(dataDir, archive, folder, parsed);
    // An empty text means the model may be written; any other text is the reason it cannot, and
    // the export stops before a file is begun.
    const std::string undressed = Cli::DressAndSay(dressing, exporter, model);
    if (!undressed.empty())
        return Cli::Fail(undressed);
    if (exporter.ToFile(outPath) != 0) {
        const std::string& why = exporter.LastExport().error;
        // The exporter may fail without giving a reason, in which case the colon is left out too.
        return Cli::Fail("cannot write " + out + (why.empty() ? std::string() : ": " + why));
    }
    // The summary goes to stderr, so nothing from this function lands on stdout.
    if (!parsed.Flag("--quiet")) {
        // LastExport describes the latest ToFile, so it has to be read after that call.
        const CModelObject::ExportReport_t& done = exporter.LastExport();
        std::cerr << "exported " << model << " into " << out << ": " << Count(done.meshes, "mesh", "meshes") << ", "
                  << Count(done.materials, "material", "materials") << ", " << Count(done.joints, "joint", "joints")
                  << "; "
                  << Details(done.animations, done.sequencesInAnimFiles, done.tracksDropped, done.texturesMissing)
                  << '\n';
    }
    return 0;
}

// Exports the matching models as one batch. The archive opened here supplies the listing, while
// each worker loads and writes through its own set of models from CModelBatch.
int ExportAll(const std::string& dataDir, const std::string& archivePath, const std::string& dir,
              const std::string& mask, const std::string& extension, unsigned jobs, const Cli::CArgs& parsed,
              Cli::CModelDressing& dressing)
{
    CVellumObject archive;
    CModelObject models;
    if (const int failed = Cli::PrepareModels(models, dataDir, archivePath, true, parsed, archive))
        return failed;
    dressing.UseClient(dataDir, archivePath, archive, parsed);

    Cli::EntryBatch_t batch;
    batch.pastVerb = "exported";
    batch.verb = "export";
    batch.noun = "models";
    batch.suffix = "." + extension;
    // The mask alone does not decide: a mask such as "*" also matches textures and skins, and
    // IsModel filters those out.
    batch.takes = Cli::ModelArgs::IsModel;
    batch.jobs = jobs;
    // Must outlive the callbacks below, which refer to it; it does, because RunEntryBatch finishes
    // before this function returns.
    Cli::CModelBatch step(dataDir, archivePath, parsed, dressing, *batch.notes, models, archive, jobs, false);
    batch.makerFor = [&step](size_t worker) -> Cli::EntryBatch_t::Make_t {
        std::shared_ptr<Cli::CModelBatch::Worker_t> own = step.WorkerFor(worker);
        // The worker is held by value, so its models last as long as the function that uses them;
        // step is shared by the workers and held by reference.
        return [&step, own](const std::string& entry, const std::string& path) {
            // The failure text is tested first, so the models of a worker that could not be set up
            // are not used, and its entries report that text instead.
            return own->failure.empty() ? step.Export(*own->models, entry, path) : own->failure;
        };
    };
    // The totals are fetched when the batch asks for them, not while it is being set up, so they
    // include the exports done by then.
    batch.details = [&step] {
        const Cli::CModelBatch::Totals_t totals = step.Totals();
        return Details(totals.animations, totals.sequencesInAnimFiles, totals.tracksDropped, totals.texturesMissing);
    };
    return Cli::RunEntryBatch(archive, dir, mask, batch);
}

// Receives the whole argument list and parses it itself, which lets the export command pass its
// own arguments on for a single model.
int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all", "--quiet"},
                      Cli::WithArchiveOptions(Cli::CModelDressing::WithOptions({"--format", "--jobs"})));
    if (parsed.Help())
        return Cli::Help(M2XCommand);
    if (!parsed.Ok())
        return Cli::UsageError(M2XCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const std::vector<std::string> formats = parsed.Values("--format");
    Cli::CModelDressing dressing;
    // Parse is told whether --all was given, as the dressing options are judged for one model or
    // for many. It comes before the count of arguments, so a bad dressing option is reported
    // first.
    if (const int failed = dressing.Parse(parsed, parsed.Flag("--all"), M2XCommand))
        return failed;
    unsigned jobs = 1;
    std::string why;
    if (!Cli::JobCount(parsed, jobs, why))
        return Cli::UsageError(M2XCommand, why);

    if (parsed.Flag("--all")) {
        if (positional.size() < 3 || positional.size() > 4 || formats.size() > 1)
            return Cli::UsageError(M2XCommand);
        std::string extension = formats.empty() ? "glb" : formats[0];
        if (!extension.empty() && extension[0] == '.')
            extension.erase(0, 1);
        // The extension is checked through a made-up file name, so --format accepts just what OUT
        // would accept, .x included.
        if (!CModelObject::IsExportFormat(Figurant::Widen("model." + extension)))
            return Cli::UsageError(M2XCommand, "unknown format " + extension);
        // An empty MASK is treated like a missing one and becomes "*.m2".
        return ExportAll(positional[0], positional[1], positional[2],
                         positional.size() > 3 && !positional[3].empty() ? positional[3] : "*.m2", extension, jobs,
                         parsed, dressing);
    }
    // Without --all the format comes from OUT's extension, so --format is refused rather than left
    // to contradict it.
    if (positional.size() != 4 || !formats.empty())
        return Cli::UsageError(M2XCommand);
    if (!CModelObject::IsExportFormat(Figurant::Widen(positional[3])))
        return Cli::UsageError(M2XCommand, "OUT must end in .glb, .gltf, .obj, .fbx, .dae or .x");
    // Only MODEL goes through EntryName, as it names an entry inside the archive; OUT is a path on
    // disk and stays as typed.
    return ExportOne(positional[0], positional[1], Cli::ModelArgs::EntryName(positional[2]), positional[3], parsed,
                     dressing);
}

} // namespace

// The export command also calls run through this object, so a change in what Run accepts or
// returns shows there as well.
const CliCommand_t M2XCommand = {"m2x", "export an M2 model as glTF, OBJ, FBX, COLLADA or DirectX .x with PNG textures",
                                 Usage, Run};
