#pragma once
#include <string>
#include <vector>

#include "M2Object.h"
#include "SkinObject.h"

#if defined(FIGURANT_BUILD)
#define FIGURANT_API __attribute__((visibility("default")))
#else
#define FIGURANT_API
#endif

// Exports an M2 model from the MPQ archives under a data directory as a
// DirectX .x file with its textures as PNG files beside it. Every result is
// 0 for success and negative for failure; nothing is thrown.
class FIGURANT_API CModelObject {
public:
    CModelObject();
    virtual ~CModelObject();
    CModelObject(const CModelObject& other);
    CModelObject& operator=(const CModelObject& other);

    // Lists the archives under dataDir (depth first); -1 when it cannot be listed.
    int Init(const std::wstring& dataDir, bool searchAll);
    // Loads model and its "00.skin" from archive; -1 on failure.
    int LoadModel(const std::wstring& archive, const std::wstring& model);
    // Writes the .x file and the textures beside it; -1 when the .x file
    // cannot be written.
    int ToXFile(const std::wstring& xPath);

    // What was loaded, as texts for showing: the model's and the skin's
    // header as (field, value) rows, and one row per texture (number, type,
    // flags, file name). All empty before a model is loaded.
    using Rows_t = std::vector<std::vector<std::wstring>>;
    void Describe(Rows_t& header, Rows_t& skinHeader, Rows_t& textures) const;

private:
    int ScanMPQPath(const std::wstring& dir);
    int LoadM2Object(const std::wstring& archive, const std::wstring& model);
    int LoadSkinObject(const std::wstring& archive, const std::wstring& skinName);
    int ExtractBLPFile(const std::wstring& archive, const std::wstring& blpName, const std::wstring& pngPath);
    // A texture by its stored name into a PNG file at a local (UTF-8) path.
    int ExtractTexture(const std::string& blpName, const std::string& pngPath);

    std::wstring archivePath;
    std::wstring modelName;
    CM2Object m2;
    CSkinObject skin;
    bool searchAllArchives = false;
    std::vector<std::wstring> archives;
};
