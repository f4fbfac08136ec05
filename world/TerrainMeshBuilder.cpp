#include "TerrainMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace World {

namespace {

// Row and column of a vertex in quads; inner vertices lie half a quad in.
void Place(int vertex, float& row, float& column)
{
    const int band = vertex / 17, within = vertex % 17;
    if (within < 9) {
        row = static_cast<float>(band);
        column = static_cast<float>(within);
    } else {
        row = band + 0.5f;
        column = (within - 9) + 0.5f;
    }
}

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

std::array<float, 3> CTerrainMeshBuilder::WorldPosition(const AdtChunk_t& chunk, int vertex)
{
    float row, column;
    Place(vertex, row, column);
    // Damaged values (not numbers, or sums past the float range) become 0.
    return {Finite(Finite(chunk.position[0]) - row * Terrain::UnitSize),
            Finite(Finite(chunk.position[1]) - column * Terrain::UnitSize),
            Finite(Finite(chunk.position[2]) + Finite(chunk.heights[vertex]))};
}

TerrainMesh_t CTerrainMeshBuilder::Build(const Adt_t& adt)
{
    TerrainMesh_t mesh;
    mesh.positions.reserve(adt.chunks.size() * Terrain::HeightCount * 3);
    mesh.normals.reserve(adt.chunks.size() * Terrain::HeightCount * 3);
    mesh.texCoords.reserve(adt.chunks.size() * Terrain::HeightCount * 2);
    mesh.indices.reserve(adt.chunks.size() * 8 * 8 * 12);
    for (const AdtChunk_t& chunk : adt.chunks) {
        TerrainMesh_t::ChunkPart_t part;
        part.chunkX = static_cast<int>(chunk.indexX);
        part.chunkY = static_cast<int>(chunk.indexY);
        part.firstVertex = static_cast<uint32_t>(mesh.VertexCount());
        part.vertexCount = Terrain::HeightCount;
        part.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        for (int v = 0; v < Terrain::HeightCount; ++v) {
            const std::array<float, 3> p = WorldPosition(chunk, v);
            mesh.positions.insert(mesh.positions.end(), {p[0], p[2], -p[1]});
            float nx = 0, ny = 0, nz = 1;
            if (chunk.hasNormals) {
                nx = chunk.normals[v * 3];
                ny = chunk.normals[v * 3 + 1];
                nz = chunk.normals[v * 3 + 2];
            }
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 1e-6f && std::isfinite(length)) {
                nx /= length;
                ny /= length;
                nz /= length;
            } else {
                nx = ny = 0;
                nz = 1;
            }
            mesh.normals.insert(mesh.normals.end(), {nx, nz, -ny});
            float row, column;
            Place(v, row, column);
            mesh.texCoords.insert(mesh.texCoords.end(), {column / 8.0f, row / 8.0f});
        }
        // Counter-clockwise seen from above (+Y) in the turned axes.
        for (int qy = 0; qy < 8; ++qy) {
            for (int qx = 0; qx < 8; ++qx) {
                if (chunk.IsHole(qx, qy))
                    continue;
                const uint32_t base = part.firstVertex;
                const uint32_t c = base + Inner(qy, qx);
                const uint32_t tl = base + Outer(qy, qx), tr = base + Outer(qy, qx + 1);
                const uint32_t bl = base + Outer(qy + 1, qx), br = base + Outer(qy + 1, qx + 1);
                mesh.indices.insert(mesh.indices.end(), {c, tr, tl, c, br, tr, c, bl, br, c, tl, bl});
            }
        }
        part.indexCount = static_cast<uint32_t>(mesh.indices.size()) - part.firstIndex;
        mesh.chunks.push_back(part);
    }
    return mesh;
}

HeightMap_t CTerrainMeshBuilder::HeightMap(const Adt_t& adt)
{
    HeightMap_t map;
    const int side = Terrain::ChunksPerSide * 8 + 1;
    map.width = map.height = side;
    std::vector<float> heights(static_cast<size_t>(side) * side, 0.0f);
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const AdtChunk_t& chunk : adt.chunks) {
        for (int row = 0; row <= 8; ++row) {
            for (int column = 0; column <= 8; ++column) {
                const float h = WorldPosition(chunk, Outer(row, column))[2];
                const size_t at = (chunk.indexY * 8 + row) * static_cast<size_t>(side) + chunk.indexX * 8 + column;
                heights[at] = h;
                low = std::min(low, h);
                high = std::max(high, h);
            }
        }
    }
    if (adt.chunks.empty())
        low = high = 0.0f;
    map.minHeight = low;
    map.maxHeight = high;
    map.pixels.resize(heights.size());
    const double range = double(high) - low;
    for (size_t i = 0; i < heights.size(); ++i)
        map.pixels[i] = range > 0 ? static_cast<uint16_t>(std::lround((heights[i] - double(low)) / range * 65535.0)) : 0;
    return map;
}

std::vector<AlphaImage_t> CTerrainMeshBuilder::AlphaImages(const Adt_t& adt)
{
    std::vector<AlphaImage_t> images;
    for (const AdtChunk_t& chunk : adt.chunks) {
        for (size_t i = 0; i < chunk.layers.size(); ++i) {
            if (chunk.layers[i].alpha.empty())
                continue;
            AlphaImage_t image;
            image.chunkX = static_cast<int>(chunk.indexX);
            image.chunkY = static_cast<int>(chunk.indexY);
            image.layer = static_cast<int>(i);
            image.texture = chunk.layers[i].texture;
            image.width = image.height = Terrain::AlphaSide;
            image.pixels = chunk.layers[i].alpha;
            images.push_back(std::move(image));
        }
    }
    return images;
}

} // namespace World
