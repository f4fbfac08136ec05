#include "ModelBatch.h"

#include "CliSupport.h"
#include "ModelDressing.h"
#include "ModelStrings.h"

namespace Cli {

CModelBatch::CModelBatch(const std::string& dataDir, const std::string& archivePath, const CArgs& parsed,
                         CModelDressing& dressing, CEntryNotes& notes, CModelObject& models, CVellumObject& archive,
                         unsigned jobs, bool withArchive)
    : dataDir(dataDir), archivePath(archivePath), parsed(parsed), dressing(dressing), notes(notes), models(models),
      archive(archive), jobs(jobs), withArchive(withArchive)
{
}

std::shared_ptr<CModelBatch::Worker_t> CModelBatch::WorkerFor(size_t) const
{
    auto worker = std::make_shared<Worker_t>();
    if (jobs <= 1) {
        worker->models = &models;
        worker->archive = &archive;
        return worker;
    }
    worker->models = &worker->ownModels;
    worker->archive = &worker->ownArchive;
    if (PrepareModels(worker->ownModels, dataDir, archivePath, withArchive, parsed, worker->ownArchive) != 0)
        worker->failure = "the models cannot be read";
    return worker;
}

std::string CModelBatch::Export(CModelObject& exporter, const std::string& entry, const std::string& path)
{
    std::wstring outPath;
    if (!WideFromUTF8(path, outPath))
        return "the name is not UTF-8";
    if (exporter.LoadModel(Figurant::Widen(archivePath), Figurant::Widen(entry)) != 0)
        return exporter.LoadError();
    {
        std::lock_guard<std::mutex> hold(dressingLock);
        const std::string undressed = DressForBatch(dressing, exporter, entry, notes);
        if (!undressed.empty())
            return undressed;
    }
    if (exporter.ToFile(outPath) != 0)
        return exporter.LastExport().error.empty() ? std::string("the file cannot be written")
                                                   : exporter.LastExport().error;
    const CModelObject::ExportReport_t& done = exporter.LastExport();
    animations += done.animations;
    sequencesInAnimFiles += done.sequencesInAnimFiles;
    tracksDropped += done.tracksDropped;
    texturesMissing += done.texturesMissing;
    return std::string();
}

CModelBatch::Totals_t CModelBatch::Totals() const
{
    Totals_t totals;
    totals.animations = animations;
    totals.sequencesInAnimFiles = sequencesInAnimFiles;
    totals.tracksDropped = tracksDropped;
    totals.texturesMissing = texturesMissing;
    return totals;
}

} // namespace Cli
