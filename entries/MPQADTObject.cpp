#include "MPQADTObject.h"

#include "AdtReader.h"
#include "EntrySource.h"
#include "TerrainMeshBuilder.h"
#include "WdtReader.h"
#include "WorldDrawList.h"
#include "WorldPieces.h"
#include "WorldSinks.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool ReadEntry(CEntrySource& source, const std::string& name, std::vector<uint8_t>& bytes)
{
    TResult<CEntrySource::Bytes_t> read = source.Read(name);
    if (!read)
        return false;
    bytes = std::move(read.Value());
    return true;
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Placements count from the map's north-west corner with Y up; the world's
// X (north) and Y (west) count back from its middle.
const float MapCentre = 32.0f * World::Terrain::TileSize;

glm::mat4 Placement(const std::array<float, 3>& position, const std::array<float, 3>& rotation, float scale)
{
    const glm::vec3 at(MapCentre - Finite(position[2]), MapCentre - Finite(position[0]), Finite(position[1]));
    glm::mat4 place = glm::translate(glm::mat4(1.0f), at);
    // Heading about the up axis, then the tilts about the model's own axes.
    place = glm::rotate(place, glm::radians(Finite(rotation[1]) + 180.0f), glm::vec3(0, 0, 1));
    place = glm::rotate(place, glm::radians(-Finite(rotation[0])), glm::vec3(0, 1, 0));
    place = glm::rotate(place, glm::radians(Finite(rotation[2])), glm::vec3(1, 0, 0));
    return glm::scale(place, glm::vec3(Finite(scale)));
}

} // namespace

CMPQADTObject::CMPQADTObject(std::shared_ptr<CEntrySource> source) : source(std::move(source)) {}

std::string CMPQADTObject::MapIndexName(const std::string& tileName)
{
    // NAME_X_Y.adt: two numbers after the last two underscores.
    if (tileName.size() < 4)
        return std::string();
    const std::string stem = tileName.substr(0, tileName.size() - 4);
    const size_t second = stem.rfind('_');
    if (second == std::string::npos || second == 0)
        return std::string();
    const size_t first = stem.rfind('_', second - 1);
    if (first == std::string::npos)
        return std::string();
    for (size_t i = first + 1; i < stem.size(); ++i)
        if (i != second && !std::isdigit(static_cast<unsigned char>(stem[i])))
            return std::string();
    return stem.substr(0, first) + ".wdt";
}

int CMPQADTObject::Open(const std::string& entryName, std::string& error)
{
    tile = World::Adt_t();
    if (!source) {
        error = "nothing is open";
        return -1;
    }
    World::AdtReadOptions_t options;
    std::vector<uint8_t> bytes;
    const std::string index = MapIndexName(entryName);
    if (!index.empty() && ReadEntry(*source, index, bytes)) {
        World::Result<World::Wdt_t> map = World::CWdtReader::Read(bytes.data(), bytes.size());
        if (map.Ok())
            options.bigAlpha = map.value.BigAlpha();
    }
    if (!ReadEntry(*source, entryName, bytes)) {
        error = "cannot read " + entryName;
        return -1;
    }
    World::Result<World::Adt_t> read = World::CAdtReader::Read(bytes.data(), bytes.size(), options);
    if (!read.Ok()) {
        error = read.error;
        return -1;
    }
    tile = std::move(read.value);
    return 0;
}

std::unique_ptr<CWorldDrawList> CMPQADTObject::Build(bool placed, std::string& status) const
{
    auto list = std::make_unique<CWorldDrawList>();
    CWorldPieces pieces(source, *list);

    // The terrain mesh is built Y up for the exports; the view keeps Z up.
    const World::TerrainMesh_t mesh = World::CTerrainMeshBuilder::Build(tile);
    std::vector<Render::Vertex_t> vertices(mesh.VertexCount());
    for (size_t v = 0; v < vertices.size(); ++v) {
        const float* p = &mesh.positions[v * 3];
        const float* n = &mesh.normals[v * 3];
        vertices[v] = {{p[0], -p[2], p[1]}, {n[0], -n[2], n[1]}, {mesh.texCoords[v * 2], mesh.texCoords[v * 2 + 1]}};
    }
    std::vector<CWorldDrawList::Chunk_t> chunks;
    for (const World::TerrainMesh_t::ChunkPart_t& part : mesh.chunks) {
        CWorldDrawList::Chunk_t chunk;
        chunk.firstIndex = part.firstIndex;
        chunk.indexCount = part.indexCount;
        const World::AdtChunk_t& source = tile.Chunk(part.chunkX, part.chunkY);
        chunk.layerCount = static_cast<int>(std::min<size_t>(source.layers.size(), 4));
        bool alpha = false;
        Render::Image_t alphas;
        alphas.width = alphas.height = World::Terrain::AlphaSide;
        alphas.rgba.assign(static_cast<size_t>(alphas.width) * alphas.height * 4, 0);
        for (int l = 0; l < chunk.layerCount; ++l) {
            const World::AdtLayer_t& layer = source.layers[static_cast<size_t>(l)];
            if (layer.texture < tile.textures.size())
                chunk.layers[static_cast<size_t>(l)] = pieces.Picture(tile.textures[layer.texture]);
            if (l == 0 || layer.alpha.size() != alphas.rgba.size() / 4)
                continue;
            alpha = true;
            for (size_t i = 0; i < layer.alpha.size(); ++i)
                alphas.rgba[i * 4 + static_cast<size_t>(l - 1)] = layer.alpha[i];
        }
        if (alpha)
            chunk.alpha = list->AddImage(std::move(alphas));
        chunks.push_back(chunk);
    }
    list->SetTerrain(std::move(vertices), mesh.indices, std::move(chunks));

    unsigned models = 0, buildings = 0;
    if (placed) {
        for (const World::ModelPlacement_t& model : tile.modelPlacements) {
            const int drawn = pieces.Model(model.model);
            if (drawn < 0)
                continue;
            list->AddInstance(static_cast<uint32_t>(drawn), Placement(model.position, model.rotation, model.scale));
            ++models;
        }
        for (const World::BuildingPlacement_t& building : tile.buildingPlacements) {
            const std::vector<uint32_t>& groups = pieces.Building(building.model);
            for (uint32_t group : groups)
                list->AddInstance(group, Placement(building.position, building.rotation, 1.0f));
            buildings += groups.empty() ? 0 : 1;
        }
    }
    status = std::to_string(tile.chunks.size()) + " chunks, " + std::to_string(models) + " of " +
             std::to_string(tile.modelPlacements.size()) + " models and " + std::to_string(buildings) + " of " +
             std::to_string(tile.buildingPlacements.size()) + " buildings drawn";
    const std::string missing = pieces.MissingText();
    if (!missing.empty())
        status += "; " + missing;
    return list;
}

int CMPQADTObject::Show()
{
    if (panel == nullptr)
        return -1;
    std::string status;
    std::unique_ptr<CWorldDrawList> list = Build(true, status);
    panel->ShowWorld(std::move(list), status);
    return 0;
}
