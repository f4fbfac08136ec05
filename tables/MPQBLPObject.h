#pragma once
#include "MPQFileObject.h"

class CImageSink;

// Converts a BLP texture to a PNG beside it and has the texture page show it.
class CMPQBLPObject : public CMPQFileObject {
public:
    CMPQBLPObject();
    ~CMPQBLPObject() override;

    // Stores path and flag; the texture library reads the file itself.
    int Open(const std::string& localPath, bool deleteOnClose) override;
    // Deletes the PNG when deleteOnClose.
    void Close() override;

    void Attach(CImageSink* imagePanel) { panel = imagePanel; }
    int ShowImage();

    std::string pngPath;
    CImageSink* panel = nullptr;
};
