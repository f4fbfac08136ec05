#pragma once
#include <memory>
#include <string>
#include <vector>

// The pages that the texture, sound and model data objects hand their work to.
class CImageSink {
public:
    virtual ~CImageSink() = default;
    // Shows the PNG at pngPath; 0 when it is shown.
    virtual int LoadImage(const std::string& pngPath) = 0;
};

class CSoundSink {
public:
    virtual ~CSoundSink() = default;
    // Makes the file the current sound and plays it; 0 on success. The sink
    // takes over deleting the file later when deleteOnClose.
    virtual int LoadSound(const std::string& path, bool deleteOnClose) = 0;
    // As LoadSound, for an entry's bytes; the name's suffix says WAV or MP3.
    // Nothing is written to disk. A sink that plays files only refuses (-1).
    virtual int LoadSoundBytes(const std::string& name, std::vector<unsigned char> bytes) { return -1; }
};

class CClientViews;
class CEntrySource;
struct LayoutSource_t;

class CModelSink {
public:
    virtual ~CModelSink() = default;
    // Loads the model through the model library; 0 on success.
    virtual int OpenModel(const std::string& archivePath, const std::string& modelName,
                          const std::string& dataDir, bool flagA, bool flagB) = 0;
    // The open data folder's merged view, for the model and its textures to
    // be read from it; null for a single archive (the model library then
    // searches dataDir itself).
    virtual void SetEntrySource(std::shared_ptr<CEntrySource> source) {}
    // Where the client folder's merged view is kept for a single archive's
    // models (the window prepares it as the archive opens).
    virtual void SetClientViews(CClientViews* views) {}
    // The window's table layouts (a user's .dbd folder, the client build)
    // for the client tables the model's displays come from; null: the
    // layouts carried only. The sink keeps the pointer.
    virtual void SetLayouts(const LayoutSource_t* layouts) {}
};
