#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ExportFormat.h"
#include "ModelGeometry.h"
#include "ModelObject.h"

// Writes a model in one of the interchange formats: lays it out
// (CSceneBuilder), has its textures written as PNG files beside the model,
// or read into it for a binary glTF, and hands the scene to the writer of
// the format. A texture that cannot be had leaves its material plain white,
// so the file never refers to a missing one.
class CSceneExporter {
public:
    // Writes the texture of that stored name as a PNG file at pngPath
    // (a local UTF-8 path); false when no archive yields it.
    using FetchTexture_t = std::function<bool(const std::string& textureName, const std::string& pngPath)>;
    // The texture of that stored name as PNG bytes, for a binary glTF to
    // embed; false when no archive yields it.
    using FetchPng_t = std::function<bool(const std::string& textureName, std::vector<unsigned char>& png)>;

    // 0, or -1 with report.error saying why.
    static int Export(Geometry::Model_t model, ExportFormat::Kind kind, const std::string& path,
                      const FetchTexture_t& fetch, const FetchPng_t& fetchPng, CModelObject::ExportReport_t& report);
};
