#pragma once
#include <string>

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
};

class CModelSink {
public:
    virtual ~CModelSink() = default;
    // Loads the model through the model library; 0 on success.
    virtual int OpenModel(const std::string& archivePath, const std::string& modelName,
                          const std::string& dataDir, bool flagA, bool flagB) = 0;
};
