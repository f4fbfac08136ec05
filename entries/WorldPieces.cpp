#include "WorldPieces.h"

#include "BLP2PNGObject.h"
#include "EntrySource.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "RenderModel.h"
#include "WmoReader.h"
#include "WorldDrawList.h"
#include "WorldMeshBuilder.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Buildings name their doodads by the older model suffixes; the files are .m2.
std::string ModelFileName(const std::string& name)
{
    const std::string lower = Lower(name);
    for (const char* old : {".mdx", ".mdl"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, old) == 0)
            return name.substr(0, name.size() - 4) + ".m2";
    return name;
}

} // namespace

CWorldPieces::CWorldPieces(std::shared_ptr<CEntrySource> source, CWorldDrawList& list)
    : source(std::move(source)), list(list)
{
}

bool CWorldPieces::Read(const std::string& name, std::vector<uint8_t>& bytes)
{
    if (!source)
        return false;
    TResult<CEntrySource::Bytes_t> read = source->Read(name);
    if (!read)
        return false;
    bytes = std::move(read.Value());
    return true;
}

void CWorldPieces::Miss(const std::string& name)
{
    if (std::find(missing.begin(), missing.end(), name) == missing.end())
        missing.push_back(name);
}

std::string CWorldPieces::MissingText() const
{
    if (missing.empty())
        return std::string();
    std::string text = std::to_string(missing.size()) + (missing.size() == 1 ? " file" : " files") + " not found (";
    for (size_t i = 0; i < missing.size() && i < 3; ++i)
        text += (i ? ", " : "") + missing[i];
    return text + (missing.size() > 3 ? ", ...)" : ")");
}

int CWorldPieces::Model(const std::string& name)
{
    const std::string key = Lower(ModelFileName(name));
    auto found = models.find(key);
    if (found != models.end())
        return found->second;
    int mesh = -1;
    CModelObject model;
    if (source && model.UseSource(source) == 0 &&
        model.LoadModel(std::wstring(), Figurant::Widen(ModelFileName(name))) == 0) {
        CRenderModel prepared;
        prepared.Build(model);
        if (!prepared.Empty())
            mesh = static_cast<int>(list.AddModel(name, prepared));
    }
    if (mesh < 0)
        Miss(name);
    models[key] = mesh;
    return mesh;
}

int CWorldPieces::Picture(const std::string& name)
{
    if (name.empty())
        return -1;
    const std::string key = Lower(name);
    auto found = pictures.find(key);
    if (found != pictures.end())
        return found->second;
    int image = -1;
    std::vector<uint8_t> bytes;
    CBLP2PNGObject::Image_t decoded;
    if (Read(name, bytes) && bytes.size() <= CBLP2PNGObject::MaxFileSize &&
        CBLP2PNGObject().Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), decoded) == 0) {
        Render::Image_t picture;
        picture.width = decoded.width;
        picture.height = decoded.height;
        picture.rgba = std::move(decoded.rgba);
        picture.repeatU = picture.repeatV = true;
        image = list.AddImage(std::move(picture));
    } else {
        Miss(name);
    }
    pictures[key] = image;
    return image;
}

std::vector<uint32_t> CWorldPieces::BuildingMeshes(const World::Wmo_t& building, bool numbered)
{
    std::vector<uint32_t> made;
    for (size_t g = 0; g < building.groups.size(); ++g) {
        // The shared mesh builder turns to Y up; the view keeps the file's Z up.
        const World::Mesh_t turned = World::CWorldMeshBuilder::FromGroup(building.groups[g]);
        CWorldDrawList::Mesh_t mesh;
        mesh.name = building.groups[g].name;
        mesh.group = numbered ? static_cast<int>(g) : -1;
        const size_t vertices = turned.positions.size() / 3;
        mesh.vertices.resize(vertices);
        for (size_t v = 0; v < vertices; ++v) {
            Render::Vertex_t& out = mesh.vertices[v];
            const float* p = &turned.positions[v * 3];
            out.position[0] = p[0], out.position[1] = -p[2], out.position[2] = p[1];
            if (turned.normals.size() == vertices * 3) {
                const float* n = &turned.normals[v * 3];
                out.normal[0] = n[0], out.normal[1] = -n[2], out.normal[2] = n[1];
            } else {
                out.normal[0] = 0, out.normal[1] = 0, out.normal[2] = 1;
            }
            out.texCoord[0] = turned.texCoords.size() == vertices * 2 ? turned.texCoords[v * 2] : 0.0f;
            out.texCoord[1] = turned.texCoords.size() == vertices * 2 ? turned.texCoords[v * 2 + 1] : 0.0f;
        }
        mesh.indices = turned.indices;
        for (const World::Submesh_t& submesh : turned.submeshes) {
            int image = -1;
            bool keyed = false;
            if (submesh.material < building.root.materials.size()) {
                const World::WmoMaterial_t& material = building.root.materials[submesh.material];
                image = Picture(material.textures[0]);
                keyed = material.blendMode != 0;
            }
            mesh.parts.push_back({submesh.firstIndex, submesh.indexCount, image, keyed});
        }
        made.push_back(list.AddMesh(std::move(mesh)));
    }
    return made;
}

const std::vector<uint32_t>& CWorldPieces::Building(const std::string& name)
{
    const std::string key = Lower(name);
    auto found = buildings.find(key);
    if (found != buildings.end())
        return found->second;
    std::vector<uint32_t> made;
    std::vector<uint8_t> bytes;
    if (Read(name, bytes)) {
        const World::EntryBytes groups = [this](const std::string& group, std::vector<uint8_t>& out) {
            return Read(group, out);
        };
        World::Result<World::Wmo_t> read = World::CWmoReader::Read(name, bytes.data(), bytes.size(), groups);
        if (read.Ok())
            made = BuildingMeshes(read.value, false);
    }
    if (made.empty())
        Miss(name);
    return buildings[key] = made;
}
