#pragma once
#include "MPQFileObject.h"

class CImageSink;

// Converts a BLP texture to a PNG (beside it, or in a folder given for it)
// and has the texture page show it.
class CMPQBLPObject : public CMPQFileObject {
public:
    CMPQBLPObject();
    ~CMPQBLPObject() override;

    // The PNG goes into folder (ending in "/") under the texture's plain
    // name, and is deleted with the object, whatever deleteOnClose says.
    void SetPngFolder(const std::string& folder) { pngFolder = folder; }

    // Stores path and flag; the texture library reads the file itself.
    int Open(const std::string& localPath, bool deleteOnClose) override;
    // Deletes the PNG when deleteOnClose or when it went into the PNG folder.
    void Close() override;

    void Attach(CImageSink* imagePanel) { panel = imagePanel; }
    int ShowImage();
    // Why the last ShowImage failed, in words; empty after one that worked.
    const std::string& Error() const { return error; }

    std::string pngPath;
    std::string pngFolder;
    CImageSink* panel = nullptr;

private:
    std::string error;
};
