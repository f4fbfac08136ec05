#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ModelObject.h"
#include "VellumObject.h"

namespace Cli {

class CArgs;
class CEntryNotes;
class CModelDressing;

// The model step of the batch commands that export models (m2x --all and
// export --all): a model loaded, dressed and written in the format its path
// names, its notes kept for its turn in the batch, and the counts the
// summary names added up over every worker.
class CModelBatch {
public:
    // What one worker reads through.
    struct Worker_t {
        CModelObject* models = nullptr;
        CVellumObject* archive = nullptr;   // ARCHIVE, when the batch was asked to open it for each
        std::string failure;                // why the worker cannot read, or ""
        CModelObject ownModels;
        CVellumObject ownArchive;
    };
    struct Totals_t {
        unsigned animations = 0;
        unsigned sequencesInAnimFiles = 0;
        unsigned tracksDropped = 0;
        unsigned texturesMissing = 0;
    };

    // models and archive: readied by PrepareModels on the calling thread,
    // which the dressing reads its tables through. withArchive: each worker
    // also opens ARCHIVE (for what it reads besides models).
    CModelBatch(const std::string& dataDir, const std::string& archivePath, const CArgs& parsed,
                CModelDressing& dressing, CEntryNotes& notes, CModelObject& models, CVellumObject& archive,
                unsigned jobs, bool withArchive);

    // What the worker reads through, asked for on its thread: one job reads
    // through the caller's; with several, each reads through a model library
    // and archive of its own, as neither may be read from two threads at once.
    std::shared_ptr<Worker_t> WorkerFor(size_t worker) const;

    // Exports the model entry into path (its format from the extension); ""
    // or why not. Thread-safe; its notes go to the batch's notes.
    std::string Export(CModelObject& models, const std::string& entry, const std::string& path);

    Totals_t Totals() const;

private:
    const std::string& dataDir;
    const std::string& archivePath;
    const CArgs& parsed;
    CModelDressing& dressing;
    CEntryNotes& notes;
    CModelObject& models;
    CVellumObject& archive;
    unsigned jobs;
    bool withArchive;
    // The dressing's tables are read once and shared by the workers.
    std::mutex dressingLock;
    std::atomic<unsigned> animations{0}, sequencesInAnimFiles{0}, tracksDropped{0}, texturesMissing{0};
};

} // namespace Cli
