#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

class CEntrySource;

// The merged view of the game client's folder around an open archive, where
// a model's tables are found. Reading a whole client's archives takes a
// while, so it is opened on a thread: the model page shows the model as
// stored meanwhile and dresses it once the view is there. Used from one
// thread (the window's).
class CClientViews {
public:
    // Starts opening the folder's merged view, unless it is the one held.
    void Prepare(const std::string& folder);
    // Whether the folder's view is open (or found to be none), waiting at
    // most the given time for it.
    bool Ready(const std::string& folder, std::chrono::milliseconds wait);
    // The folder's merged view, waiting for it; null when the folder holds
    // no archive.
    std::shared_ptr<CEntrySource> Get(const std::string& folder);

    using Opener = std::function<std::shared_ptr<CEntrySource>(const std::string& folder)>;
    // How a folder's view is opened (on the thread): the merged view by
    // default; tests hold it back.
    void SetOpener(Opener how) { opener = std::move(how); }
    static std::shared_ptr<CEntrySource> OpenMerged(const std::string& folder);

private:
    Opener opener = OpenMerged;
    std::string folder;
    std::shared_future<std::shared_ptr<CEntrySource>> view;
};
