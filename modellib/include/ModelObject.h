#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelGeometry.h"

class CArchiveFolder;
class CEntrySource;

// Figurant builds everything hidden but its public classes.
#define FIGURANT_API __attribute__((visibility("default")))

// Exports an M2 model from the MPQ archives under a data directory as a
// DirectX .x file, glTF, OBJ, FBX or COLLADA, with its textures as PNG
// files. Every result is 0 for success and negative for failure; nothing is
// thrown.
//
// Exported, and so part of the library's interface: every public member
// below, Describe and the copy and assignment included (a copy holds its own
// loaded model).
class FIGURANT_API CModelObject {
public:
    CModelObject();
    virtual ~CModelObject();
    CModelObject(const CModelObject& other);
    CModelObject& operator=(const CModelObject& other);

    // Lists the archives under dataDir (depth first); -1 when it cannot be
    // listed. What a scan found is kept while no folder under dataDir has
    // changed, so opening one model after another lists the folder once.
    int Init(const std::wstring& dataDir, bool searchAll);
    // Reads from the given archives in load order (lowest priority first),
    // as a game client's data folder stacks them, in place of Init's search:
    // the model, its skin and each texture come from the last archive that
    // holds them, and from none when that one deletes them. The archive
    // named to LoadModel is then not used. -1 for an empty list.
    int InitOrdered(const std::vector<std::wstring>& archivesInLoadOrder);
    // Reads the model, its skin and every texture from source: an archive,
    // a data folder's merged view or a folder the caller already has open,
    // in place of Init's search. The archive named to LoadModel is then not
    // used. -1 for no source.
    int UseSource(std::shared_ptr<CEntrySource> source);
    // Loads model and its "00.skin" from archive; -1 on failure, LoadError
    // then says why. A model or skin whose tables leave its file is refused.
    // A model that cannot be read leaves the loaded one; once the model was
    // read, a failure leaves nothing loaded.
    int LoadModel(const std::wstring& archive, const std::wstring& model);
    // Why the last LoadModel or LoadModelFile failed, naming the file; empty
    // after success.
    const std::string& LoadError() const { return loadError; }
    // Loads a model file on disk and the "00.skin" file beside it (path one
    // byte per code unit, as the archive names); -1 on failure. Its textures
    // then come from the archives of Init or InitOrdered, if any: a model
    // file alone gets plain materials.
    int LoadModelFile(const std::wstring& path);
    // Writes the .x file and the textures beside it; -1 when the .x file
    // cannot be written. The output path reaches the platform as UTF-8
    // (the archive and model names of Init and LoadModel stay one byte per
    // code unit).
    int ToXFile(const std::wstring& xPath);
    // Writes the model in the format that the path's extension names, in
    // any case: .x (as ToXFile), .gltf (a .bin and the PNG textures beside
    // it), .glb (textures inside), .obj (a .mtl and the PNGs beside it),
    // .fbx and .dae (the PNGs beside them). -1 for another extension or when
    // the file cannot be written. glTF and FBX carry the skeleton and the
    // animations whose keys the model file holds.
    int ToFile(const std::wstring& path);

    // The formats ToFile writes: (extension with its dot, description), the
    // most widely read first.
    static std::vector<std::pair<std::wstring, std::wstring>> ExportFormats();
    // Whether ToFile takes the path's extension.
    static bool IsExportFormat(const std::wstring& path);

    // What the last ToFile or ToXFile did.
    struct ExportReport_t {
        std::string error;                  // why it failed, empty after success
        unsigned meshes = 0;                // primitives (one per sub-mesh with a triangle)
        unsigned materials = 0;
        unsigned textures = 0;              // PNG files written or embedded
        unsigned texturesMissing = 0;       // named textures no archive yielded
        unsigned joints = 0;
        unsigned animations = 0;
        unsigned sequencesInAnimFiles = 0;  // left out: keys in separate .anim files
        unsigned sequencesWithoutKeys = 0;  // left out: nothing moves in them
        unsigned tracksDropped = 0;         // animation keys that leave the file, left out
    };
    const ExportReport_t& LastExport() const { return report; }

    // The loaded model as a renderer needs it: vertices, each sub-mesh's
    // vertices and triangles, textures, render flags, skeleton. Empty before
    // a model is loaded.
    void LoadedGeometry(Geometry::Model_t& geometry) const;

    // The texture types the game fills in for a creature from its display:
    // 11, 12 and 13 ("monster skin" 1 to 3).
    static constexpr uint32_t FirstTypedTexture = 11;
    // Dresses the loaded model as a creature display does: names[i] is the
    // texture (its archive name, "Creature\\Rabbit\\RabbitSkin.blp") for
    // the textures of type FirstTypedTexture + i; an empty name leaves that
    // type as the model stores it. Exports, LoadedGeometry and ReadTexture's
    // callers then see these names. LoadModel and LoadModelFile undress.
    void SetTypedTextures(const std::vector<std::string>& names);
    // Names the loaded model's sequences, in their order ("Stand", "Stand 2",
    // "Walk"), for the animations of the glTF, FBX and COLLADA exports; a
    // sequence without a name keeps the one the library gives it. The .x file
    // is not changed. Cleared by LoadModel and LoadModelFile.
    void SetSequenceNames(const std::vector<std::string>& names);

    // The stored (BLP) bytes of a texture by the name the model stores,
    // looked for as the exports look for it: in the model's archive, then,
    // after Init with searchAll, in every archive Init found. 0, or -1 when
    // no archive yields it (bytes then empty).
    int ReadTexture(const std::string& storedName, std::vector<unsigned char>& bytes);

    // What was loaded, as texts for showing: the model's and the skin's
    // header as (field, value) rows, and one row per texture (number, type,
    // flags, file name). All empty before a model is loaded.
    using Rows_t = std::vector<std::vector<std::wstring>>;
    void Describe(Rows_t& header, Rows_t& skinHeader, Rows_t& textures) const;

private:
    // The loaded model's geometry, dressed by SetTypedTextures and SetSequenceNames.
    void BuildGeometry(Geometry::Model_t& geometry) const;
    int ScanMPQPath(const std::wstring& dir);
    // "" when read, else why not.
    std::string LoadM2Object(const std::wstring& archive, const std::wstring& model);
    std::string LoadSkinObject(const std::wstring& archive, const std::wstring& skinName);
    // Checks what was read: the loaded model and skin, or the reason they
    // were refused (and nothing stays loaded).
    int CheckLoaded(const std::string& modelFile, const std::string& skinFile);
    int ExtractBLPFile(const std::wstring& archive, const std::wstring& blpName, const std::wstring& pngPath);
    // Tries archive, then (with searchAllArchives) the found archives in
    // turn until attempt returns 0; the one that worked moves to the front.
    // With a source of its own, only that source.
    int FromArchives(const std::wstring& archive, const std::string& name,
                     const std::function<int(CEntrySource&)>& attempt);
    // A texture by its stored name into a PNG file at a local (UTF-8) path.
    int ExtractTexture(const std::string& blpName, const std::string& pngPath);

    // The loaded model and skin, kept in the library so that this header
    // needs none of its internal ones.
    struct Loaded_t;

    std::wstring archivePath;
    std::wstring modelName;
    std::unique_ptr<Loaded_t> loaded;
    bool searchAllArchives = false;
    std::vector<std::wstring> archives;
    ExportReport_t report;
    std::string loadError;
    std::shared_ptr<const CArchiveFolder> folderScan;   // the last scan, shared by copies
    std::shared_ptr<CEntrySource> source;               // set by UseSource or InitOrdered, shared by copies
};
