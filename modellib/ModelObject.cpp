#include "ModelObject.h"

#include "ArchiveEntrySource.h"
#include "ArchiveFolder.h"
#include "ArchiveSet.h"
#include "BLPFileObject.h"
#include "ExportFormat.h"
#include "GeometryBuilder.h"
#include "M2Object.h"
#include "MergedEntrySource.h"
#include "SceneExporter.h"
#include "ModelNames.h"
#include "MemoryReader.h"
#include "SkinObject.h"
#include "TextureConverter.h"
#include "XFileObject.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

using ModelNames::Narrow;
using ModelNames::Widen;

namespace {

// A texture's stored bytes from source converted into out, a PNG file's
// path or PNG bytes; 0, or -1 when the source or the converter fails.
template <class Out>
int ConvertTexture(CEntrySource& source, const std::string& name, Out& out)
{
    TResult<CEntrySource::Bytes_t> bytes = CBLPFileObject::Read(source, name);
    if (!bytes)
        return -1;
    const CEntrySource::Bytes_t& blp = bytes.Value();
    return CTextureConverter().Convert(blp.data(), static_cast<uint32_t>(blp.size()), out) == 0 ? 0 : -1;
}

} // namespace

struct CModelObject::Loaded_t {
    CM2Object m2;
    CSkinObject skin;
    std::vector<std::string> typedTextures;   // SetTypedTextures
    std::vector<std::string> sequenceNames;   // SetSequenceNames
};

CModelObject::CModelObject() : loaded(std::make_unique<Loaded_t>()) {}
CModelObject::~CModelObject() = default;

CModelObject::CModelObject(const CModelObject& other)
    : archivePath(other.archivePath), modelName(other.modelName), loaded(std::make_unique<Loaded_t>(*other.loaded)),
      searchAllArchives(other.searchAllArchives), archives(other.archives), report(other.report),
      folderScan(other.folderScan), source(other.source)
{
}

CModelObject& CModelObject::operator=(const CModelObject& other)
{
    if (this != &other) {
        archivePath = other.archivePath;
        modelName = other.modelName;
        *loaded = *other.loaded;
        searchAllArchives = other.searchAllArchives;
        archives = other.archives;
        report = other.report;
        folderScan = other.folderScan;
        source = other.source;
    }
    return *this;
}

int CModelObject::Init(const std::wstring& dataDir, bool searchAll)
{
    try {
        archives.clear();
        source.reset();
        searchAllArchives = searchAll;
        return ScanMPQPath(dataDir);
    } catch (...) {
        return -1;
    }
}

int CModelObject::InitOrdered(const std::vector<std::wstring>& archivesInLoadOrder)
{
    try {
        archives.clear();
        folderScan.reset();
        searchAllArchives = false;
        source.reset();
        if (archivesInLoadOrder.empty())
            return -1;
        std::vector<LoadOrderArchive_t> order;
        for (const std::wstring& archive : archivesInLoadOrder)
            order.push_back({Narrow(archive), Narrow(archive)});
        auto set = std::make_shared<CArchiveSet>();
        if (!set->OpenArchives(std::move(order), CArchiveSet::Options_t()))
            return -1;
        source = std::make_shared<CMergedEntrySource>(std::move(set), "the archives");
        return 0;
    } catch (...) {
        return -1;
    }
}

int CModelObject::UseSource(std::shared_ptr<CEntrySource> given)
{
    archives.clear();
    folderScan.reset();
    searchAllArchives = false;
    source = std::move(given);
    return source ? 0 : -1;
}

// The archives of the folder's last scan while no folder of it changed;
// otherwise a new scan (CArchiveFolder). The list starts in listing order
// for every model: the texture search reorders it.
int CModelObject::ScanMPQPath(const std::wstring& dir)
{
    const std::string path = Narrow(dir);
    if (!folderScan || folderScan->Dir() != path || !folderScan->IsCurrent()) {
        auto scan = std::make_shared<CArchiveFolder>();
        if (!scan->Scan(path)) {
            folderScan.reset();
            return -1;
        }
        folderScan = std::move(scan);
    }
    for (const std::string& archive : folderScan->Archives())
        archives.push_back(Widen(archive));
    return 0;
}

int CModelObject::LoadModel(const std::wstring& archive, const std::wstring& model)
{
    try {
        loadError.clear();
        archivePath = archive;
        modelName = model;
        loaded->typedTextures.clear();
        loaded->sequenceNames.clear();
        std::wstring skinName;
        if (!ModelNames::SkinName(modelName, skinName)) {
            loadError = "cannot load model " + Narrow(model) + ": the name has no \".\" to name its skin by";
            return -1;
        }
        std::string why = LoadM2Object(archivePath, modelName);
        if (!why.empty()) {
            loadError = "cannot load model " + Narrow(model) + ": " + why;
            return -1;
        }
        why = LoadSkinObject(archivePath, skinName);
        if (!why.empty()) {
            // The new model without its skin: nothing stays loaded, rather
            // than the new model with the previous skin.
            loadError = "cannot load skin " + Narrow(skinName) + ": " + why;
            loaded->m2.Clear();
            loaded->skin.Clear();
            return -1;
        }
        return CheckLoaded(Narrow(model), Narrow(skinName));
    } catch (...) {
        loadError = "cannot load model " + Narrow(model);
        return -1;
    }
}

int CModelObject::CheckLoaded(const std::string& modelFile, const std::string& skinFile)
{
    const CStatus model = loaded->m2.Whole();
    const CStatus skin = model ? loaded->skin.Whole(loaded->m2.Vertices().size()) : CStatus::Ok();
    if (model && skin)
        return 0;
    loadError = model ? "cannot load skin " + skinFile + ": " + skin.Error()
                      : "cannot load model " + modelFile + ": " + model.Error();
    loaded->m2.Clear();
    loaded->skin.Clear();
    return -1;
}

namespace {

// A file read whole, refused above the largest model the archives hold.
bool ReadLocalFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    const uint32_t largest = 256u << 20;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    unsigned char buffer[1 << 16];
    size_t got = 0;
    bool ok = true;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        ok = bytes.size() + got <= largest;
        if (ok)
            bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

int CModelObject::LoadModelFile(const std::wstring& path)
{
    try {
        std::wstring skinPath;
        if (!ModelNames::SkinName(path, skinPath))
            return -1;
        loadError.clear();
        std::vector<unsigned char> m2, skin;
        if (!ReadLocalFile(Narrow(path), m2)) {
            loadError = "cannot load model " + Narrow(path) + ": the file cannot be read";
            return -1;
        }
        if (!ReadLocalFile(Narrow(skinPath), skin)) {
            loadError = "cannot load skin " + Narrow(skinPath) + ": the file cannot be read";
            return -1;
        }
        archivePath.clear();
        modelName = path;
        loaded->typedTextures.clear();
        loaded->sequenceNames.clear();
        CMemoryReader m2Reader(std::move(m2));
        if (loaded->m2.Read(m2Reader) != 0)
            return -1;
        CMemoryReader skinReader(std::move(skin));
        if (loaded->skin.Read(skinReader) != 0)
            return -1;
        return CheckLoaded(Narrow(path), Narrow(skinPath));
    } catch (...) {
        loadError = "cannot load model " + Narrow(path);
        return -1;
    }
}
std::string CModelObject::LoadM2Object(const std::wstring& archive, const std::wstring& model)
{
    CArchiveEntrySource opened(Narrow(archive));
    const CStatus read = loaded->m2.Load(source ? *source : opened, Narrow(model));
    return read ? std::string() : read.Error();
}

std::string CModelObject::LoadSkinObject(const std::wstring& archive, const std::wstring& skinName)
{
    CArchiveEntrySource opened(Narrow(archive));
    const CStatus read = loaded->skin.Load(source ? *source : opened, Narrow(skinName));
    return read ? std::string() : read.Error();
}

// Each texture is written under the very name the .x file gives it, in the
// folder of the .x file; a texture without a usable name gets no file.
int CModelObject::ToXFile(const std::wstring& xPath)
{
    try {
        report = ExportReport_t();
        std::string path;
        if (!ModelNames::PlatformPath(xPath, path)) {
            report.error = "the path has no UTF-8 form";
            return -1;
        }
        const std::string folder = ModelNames::Folder(path);
        Geometry::Model_t geometry;
        BuildGeometry(geometry);
        const bool anyTriangle = std::any_of(geometry.subMeshes.begin(), geometry.subMeshes.end(),
                                             [](const Geometry::SubMesh_t& sub) { return !sub.triangles.empty(); });
        if (!anyTriangle) {
            report.error = "the model has no triangles";
            return -1;
        }
        CXFileObject writer;
        if (writer.Write(geometry, xPath) != 0) {
            report.error = "cannot write the file";
            return -1;
        }
        report.tracksDropped = loaded->m2.TracksDropped();
        for (const Geometry::SubMesh_t& sub : geometry.subMeshes)
            report.meshes += sub.triangles.empty() ? 0 : 1;
        report.materials = static_cast<unsigned>(geometry.textures.size());
        for (const Geometry::Texture_t& texture : geometry.textures) {
            const std::string file = ModelNames::TextureFileName(texture.name);
            if (file.empty())
                continue;
            ExtractTexture(texture.name, folder + file) == 0 ? ++report.textures : ++report.texturesMissing;
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int CModelObject::ToFile(const std::wstring& path)
{
    try {
        report = ExportReport_t();
        std::string local;
        if (!ModelNames::PlatformPath(path, local)) {
            report.error = "the path has no UTF-8 form";
            return -1;
        }
        ExportFormat::Kind kind;
        if (!ExportFormat::FromPath(local, kind)) {
            report.error = "unknown format";
            return -1;
        }
        if (kind == ExportFormat::Kind::X)
            return ToXFile(path);
        Geometry::Model_t geometry;
        BuildGeometry(geometry);
        const auto fetch = [this](const std::string& texture, const std::string& pngPath) {
            return ExtractTexture(texture, pngPath) == 0;
        };
        const auto fetchPng = [this](const std::string& texture, std::vector<unsigned char>& png) {
            return FromArchives(archivePath, texture,
                                [&](CEntrySource& from) { return ConvertTexture(from, texture, png); }) == 0;
        };
        report.tracksDropped = loaded->m2.TracksDropped();
        return CSceneExporter::Export(std::move(geometry), kind, local, fetch, fetchPng, report);
    } catch (const std::exception& e) {
        report.error = e.what();
        return -1;
    } catch (...) {
        return -1;
    }
}

std::vector<std::pair<std::wstring, std::wstring>> CModelObject::ExportFormats()
{
    std::vector<std::pair<std::wstring, std::wstring>> formats;
    for (const ExportFormat::Format_t& format : ExportFormat::All())
        formats.push_back({Widen(format.extension), Widen(format.description)});
    return formats;
}

bool CModelObject::IsExportFormat(const std::wstring& path)
{
    std::string local;
    ExportFormat::Kind kind;
    return ModelNames::PlatformPath(path, local) && ExportFormat::FromPath(local, kind);
}

void CModelObject::LoadedGeometry(Geometry::Model_t& geometry) const
{
    BuildGeometry(geometry);
}

void CModelObject::SetTypedTextures(const std::vector<std::string>& names)
{
    loaded->typedTextures = names;
}

void CModelObject::SetSequenceNames(const std::vector<std::string>& names)
{
    loaded->sequenceNames = names;
}

void CModelObject::BuildGeometry(Geometry::Model_t& geometry) const
{
    CGeometryBuilder::Build(loaded->m2, loaded->skin, geometry);
    for (Geometry::Texture_t& texture : geometry.textures) {
        if (texture.type >= FirstTypedTexture && texture.type - FirstTypedTexture < loaded->typedTextures.size() &&
            !loaded->typedTextures[texture.type - FirstTypedTexture].empty())
            texture.name = loaded->typedTextures[texture.type - FirstTypedTexture];
    }
    for (size_t s = 0; s < geometry.sequences.size() && s < loaded->sequenceNames.size(); ++s)
        geometry.sequences[s].name = loaded->sequenceNames[s];
}

int CModelObject::ExtractTexture(const std::string& blpName, const std::string& pngPath)
{
    return ExtractBLPFile(archivePath, Widen(blpName), Widen(pngPath));
}

int CModelObject::ExtractBLPFile(const std::wstring& archive, const std::wstring& blpName, const std::wstring& pngPath)
{
    const std::string name = Narrow(blpName);
    const std::string png = Narrow(pngPath);
    return FromArchives(archive, name, [&](CEntrySource& from) { return ConvertTexture(from, name, png); });
}

int CModelObject::ReadTexture(const std::string& storedName, std::vector<unsigned char>& bytes)
{
    try {
        bytes.clear();
        return FromArchives(archivePath, storedName, [&](CEntrySource& from) {
            TResult<CEntrySource::Bytes_t> read = CBLPFileObject::Read(from, storedName);
            if (!read)
                return -1;
            bytes = std::move(read.Value());
            return 0;
        });
    } catch (...) {
        bytes.clear();
        return -1;
    }
}

int CModelObject::FromArchives(const std::wstring& archive, const std::string& name,
                               const std::function<int(CEntrySource&)>& attempt)
{
    if (source)
        return attempt(*source);
    const auto from = [&](const std::wstring& path) {
        CArchiveEntrySource opened(Narrow(path));
        return attempt(opened);
    };
    int result = from(archive);
    if (result == 0 || !searchAllArchives)
        return result;
    for (size_t i = 0; i < archives.size(); ++i) {
        result = from(archives[i]);
        if (result == 0) {
            // The next texture tries this archive right after the model's own.
            if (i != 0)
                std::swap(archives[0], archives[i]);
            break;
        }
    }
    return result;
}

namespace {

std::wstring Text(const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return Widen(buffer);
}

std::wstring Table(const M2::Pair_t& pair)
{
    return Text("%u at 0x%X", pair.count, pair.offset);
}

std::wstring Signature(const std::array<uint8_t, 4>& bytes)
{
    return Text("%c%c%c%c", bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace

void CModelObject::Describe(Rows_t& header, Rows_t& skinHeader, Rows_t& textures) const
{
    header.clear();
    skinHeader.clear();
    textures.clear();
    const CM2Object& m2 = loaded->m2;
    const M2::Header_t& h = m2.Header();
    if (h.version == 0)
        return;
    header.push_back({L"Name", Widen(m2.Name())});
    header.push_back({L"Signature", Signature(h.signature)});
    header.push_back({L"Version", Text("%u", h.version)});
    header.push_back({L"Global flags", Text("0x%X", h.globalFlags)});
    header.push_back({L"Skin profiles", Text("%u", h.skinProfileCount)});
    const std::pair<const wchar_t*, const M2::Pair_t*> tables[] = {
        {L"Global sequences", &h.globalSequences}, {L"Animations", &h.animations}, {L"Bones", &h.bones},
        {L"Vertices", &h.vertices}, {L"Colors", &h.colors}, {L"Textures", &h.textures},
        {L"Transparencies", &h.transparencies}, {L"Texture animations", &h.textureAnimations},
        {L"Render flags", &h.renderFlags}, {L"Texture lookup", &h.textureLookup},
        {L"Collision indices", &h.collisionIndices}, {L"Attachments", &h.attachments}, {L"Events", &h.events},
        {L"Lights", &h.lights},
    };
    for (const auto& table : tables)
        header.push_back({table.first, Table(*table.second)});

    const Skin::Header_t& sh = loaded->skin.Header();
    skinHeader.push_back({L"Signature", Signature(sh.signature)});
    skinHeader.push_back({L"Vertices", Table(sh.vertices)});
    skinHeader.push_back({L"Triangle indices", Table(sh.indices)});
    skinHeader.push_back({L"Properties", Table(sh.properties)});
    skinHeader.push_back({L"Sub-meshes", Table(sh.subMeshes)});
    skinHeader.push_back({L"Texture units", Table(sh.textureUnits)});
    skinHeader.push_back({L"Bone count max", Text("%u", sh.boneCountMax)});

    const auto& items = m2.Textures();
    const auto& names = m2.TextureFileNames();
    for (size_t i = 0; i < items.size(); ++i)
        textures.push_back({Text("%zu", i), Text("%u", items[i].type), Text("0x%X", items[i].flags),
                            i < names.size() ? Widen(names[i]) : std::wstring()});
}
