#include "WmoReader.h"

#include "ChunkList.h"
#include "FormatError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace World {

namespace {

const uint32_t WmoVersion = 17;

void Bounds(const CByteView& view, size_t offset, std::array<float, 3>& low, std::array<float, 3>& high)
{
    view.Floats(offset, low.data(), 3);
    view.Floats(offset + 12, high.data(), 3);
}

// A name by its offset into a string block; throws when the offset lies
// outside it.
std::string NameAt(const CByteView& block, uint32_t offset, const std::string& what)
{
    if (offset >= block.Size())
        block.Fail(0, what + " names offset " + std::to_string(offset) + ", past the " +
                          std::to_string(block.Size()) + " bytes of " + block.Where());
    return block.CString(offset);
}

void ReadMaterials(const CChunkList& chunks, WmoRoot_t& root)
{
    const CByteView names = chunks.Find("MOTX") ? chunks.Find("MOTX")->data : CByteView();
    for (const auto& entry : names.Strings())
        root.textures.push_back(entry.second);
    const CChunkList::Chunk_t* momt = chunks.Find("MOMT");
    if (!momt)
        return;
    const size_t count = momt->data.Records(64, "materials");
    root.materials.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const CByteView m = momt->data.Part(i * 64, 64, "MOMT material " + std::to_string(i));
        WmoMaterial_t material;
        material.flags = m.U32(0);
        material.shader = m.U32(4);
        material.blendMode = m.U32(8);
        material.emissiveColour = m.U32(16);
        material.diffuseColour = m.U32(28);
        material.groundType = m.U32(32);
        // The first texture must be a name; the others are used by some
        // shaders only and hold other values elsewhere.
        material.textures[0] = NameAt(names, m.U32(12), m.Where());
        const uint32_t second = m.U32(24), third = m.U32(36);
        if (second < names.Size())
            material.textures[1] = names.CString(second);
        if (third < names.Size())
            material.textures[2] = names.CString(third);
        root.materials.push_back(std::move(material));
    }
}

void ReadGroupInfo(const CChunkList& chunks, WmoRoot_t& root)
{
    if (const CChunkList::Chunk_t* mogn = chunks.Find("MOGN"))
        root.groupNames = mogn->data.Strings();
    const CByteView names = chunks.Find("MOGN") ? chunks.Find("MOGN")->data : CByteView();
    const CChunkList::Chunk_t* mogi = chunks.Find("MOGI");
    const size_t count = mogi ? mogi->data.Records(32, "group infos") : 0;
    if (count != root.groupCount)
        throw CFormatError("MOGI: " + std::to_string(count) + " group infos for the " +
                           std::to_string(root.groupCount) + " groups MOHD declares");
    for (size_t i = 0; i < count; ++i) {
        const CByteView g = mogi->data.Part(i * 32, 32, "MOGI group " + std::to_string(i));
        WmoGroupInfo_t info;
        info.flags = g.U32(0);
        Bounds(g, 4, info.boundsMin, info.boundsMax);
        const int32_t nameOffset = g.I32(28);
        if (nameOffset >= 0)
            info.name = NameAt(names, static_cast<uint32_t>(nameOffset), g.Where());
        root.groups.push_back(std::move(info));
    }
}

void ReadDoodads(const CChunkList& chunks, WmoRoot_t& root)
{
    const CByteView names = chunks.Find("MODN") ? chunks.Find("MODN")->data : CByteView();
    if (const CChunkList::Chunk_t* modd = chunks.Find("MODD")) {
        const size_t count = modd->data.Records(40, "doodads");
        root.doodads.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const CByteView d = modd->data.Part(i * 40, 40, "MODD doodad " + std::to_string(i));
            WmoDoodad_t doodad;
            const uint32_t word = d.U32(0);
            doodad.model = NameAt(names, word & 0xFFFFFF, d.Where());
            doodad.flags = static_cast<uint8_t>(word >> 24);
            d.Floats(4, doodad.position.data(), 3);
            d.Floats(16, doodad.rotation.data(), 4);
            doodad.scale = d.F32(32);
            doodad.colour = d.U32(36);
            root.doodads.push_back(std::move(doodad));
        }
    }
    if (const CChunkList::Chunk_t* mods = chunks.Find("MODS")) {
        const size_t count = mods->data.Records(32, "doodad sets");
        for (size_t i = 0; i < count; ++i) {
            const CByteView s = mods->data.Part(i * 32, 32, "MODS set " + std::to_string(i));
            WmoDoodadSet_t set;
            set.name = s.Part(0, 20, s.Where()).CString(0);
            set.first = s.U32(20);
            set.count = s.U32(24);
            if (set.first > root.doodads.size() || set.count > root.doodads.size() - set.first)
                s.Fail(20, "doodads " + std::to_string(set.first) + " to " + std::to_string(uint64_t(set.first) + set.count) +
                               " past the " + std::to_string(root.doodads.size()) + " doodads of MODD");
            root.doodadSets.push_back(std::move(set));
        }
    }
}

template <class T, class Read>
void Each(const CByteView& view, size_t recordSize, const char* what, std::vector<T>& out, Read read)
{
    const size_t count = view.Records(recordSize, what);
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(read(i * recordSize));
}

void RequirePerVertex(const CChunkList::Chunk_t* chunk, size_t have, size_t vertices)
{
    if (chunk && have != vertices)
        chunk->data.Fail(0, std::to_string(have) + " entries for " + std::to_string(vertices) + " vertices");
}

} // namespace

Result<WmoRoot_t> CWmoReader::ReadRoot(const uint8_t* data, size_t size)
{
    try {
        const CChunkList chunks(CByteView(data, size, 0, "WMO root"));
        CChunkList::RequireVersion(chunks, WmoVersion, "WMO");
        if (chunks.Find("MOGP"))
            throw CFormatError("WMO root: this is a group file (MOGP), not a root");
        WmoRoot_t root;
        const CByteView& header = chunks.Require("MOHD").data;
        root.textureCount = header.U32(0);
        root.groupCount = header.U32(4);
        root.portalCount = header.U32(8);
        root.lightCount = header.U32(12);
        root.ambientColour = header.U32(28);
        root.id = header.U32(32);
        Bounds(header, 36, root.boundsMin, root.boundsMax);
        root.flags = header.U16(60);
        if (root.groupCount > MaxGroups)
            header.Fail(4, std::to_string(root.groupCount) + " groups (at most " + std::to_string(MaxGroups) + ")");
        ReadMaterials(chunks, root);
        ReadGroupInfo(chunks, root);
        ReadDoodads(chunks, root);
        return Result<WmoRoot_t>::Success(std::move(root));
    } catch (const CFormatError& e) {
        return Result<WmoRoot_t>::Failure(e.what());
    }
}

Result<WmoGroup_t> CWmoReader::ReadGroup(const uint8_t* data, size_t size)
{
    try {
        const CChunkList file(CByteView(data, size, 0, "WMO group"));
        CChunkList::RequireVersion(file, WmoVersion, "WMO group");
        const CByteView& mogp = file.Require("MOGP").data;
        WmoGroup_t group;
        group.nameOffset = mogp.U32(0);
        group.flags = mogp.U32(8);
        Bounds(mogp, 12, group.boundsMin, group.boundsMax);
        group.transparentBatches = mogp.U16(40);
        group.interiorBatches = mogp.U16(42);
        group.exteriorBatches = mogp.U16(44);
        group.liquidType = mogp.U32(52);
        const CChunkList chunks(mogp.Part(68, mogp.Size() - std::min<size_t>(68, mogp.Size()), "MOGP"));

        const CChunkList::Chunk_t& movt = chunks.Require("MOVT");
        group.positions.resize(movt.data.Records(12, "positions") * 3);
        movt.data.Floats(0, group.positions.data(), group.positions.size());
        const size_t vertices = group.VertexCount();
        if (vertices > 65536)
            movt.data.Fail(0, std::to_string(vertices) + " vertices, more than 16-bit indices reach");

        const CChunkList::Chunk_t& movi = chunks.Require("MOVI");
        Each(movi.data, 2, "indices", group.indices, [&](size_t at) { return movi.data.U16(at); });
        if (group.indices.size() % 3 != 0)
            movi.data.Fail(0, std::to_string(group.indices.size()) + " indices are not whole triangles");
        for (size_t i = 0; i < group.indices.size(); ++i)
            if (group.indices[i] >= vertices)
                movi.data.Fail(i * 2, "index " + std::to_string(group.indices[i]) + " past the " +
                                          std::to_string(vertices) + " vertices of MOVT");

        const CChunkList::Chunk_t& mopy = chunks.Require("MOPY");
        const size_t triangles = mopy.data.Records(2, "triangle materials");
        if (triangles != group.TriangleCount())
            mopy.data.Fail(0, std::to_string(triangles) + " triangle materials for " +
                                  std::to_string(group.TriangleCount()) + " triangles of MOVI");
        for (size_t t = 0; t < triangles; ++t) {
            group.triangleFlags.push_back(mopy.data.U8(t * 2));
            group.triangleMaterials.push_back(mopy.data.U8(t * 2 + 1));
        }

        if (const CChunkList::Chunk_t* monr = chunks.Find("MONR")) {
            group.normals.resize(monr->data.Records(12, "normals") * 3);
            monr->data.Floats(0, group.normals.data(), group.normals.size());
            RequirePerVertex(monr, group.normals.size() / 3, vertices);
        }
        if (const CChunkList::Chunk_t* motv = chunks.Find("MOTV")) {   // the first set; later ones serve other shaders
            group.texCoords.resize(motv->data.Records(8, "texture coordinates") * 2);
            motv->data.Floats(0, group.texCoords.data(), group.texCoords.size());
            RequirePerVertex(motv, group.texCoords.size() / 2, vertices);
        }
        if (const CChunkList::Chunk_t* mocv = chunks.Find("MOCV")) {
            Each(mocv->data, 4, "vertex colours", group.colours, [&](size_t at) { return mocv->data.U32(at); });
            RequirePerVertex(mocv, group.colours.size(), vertices);
        }
        if (const CChunkList::Chunk_t* moba = chunks.Find("MOBA")) {
            const CByteView& b = moba->data;
            Each(b, 24, "batches", group.batches, [&](size_t at) {
                WmoBatch_t batch;
                batch.firstIndex = b.U32(at + 12);
                batch.indexCount = b.U16(at + 16);
                batch.minIndex = b.U16(at + 18);
                batch.maxIndex = b.U16(at + 20);
                batch.flags = b.U8(at + 22);
                batch.material = b.U8(at + 23);
                if (batch.firstIndex > group.indices.size() || batch.indexCount > group.indices.size() - batch.firstIndex)
                    b.Fail(at + 12, "batch indices " + std::to_string(batch.firstIndex) + " + " +
                                        std::to_string(batch.indexCount) + " past the " +
                                        std::to_string(group.indices.size()) + " indices of MOVI");
                return batch;
            });
        }
        return Result<WmoGroup_t>::Success(std::move(group));
    } catch (const CFormatError& e) {
        return Result<WmoGroup_t>::Failure(e.what());
    }
}

Result<Wmo_t> CWmoReader::Read(const std::string& rootName, const uint8_t* data, size_t size,
                               const EntryBytes& groupFiles)
{
    Result<WmoRoot_t> root = ReadRoot(data, size);
    if (!root.Ok())
        return Result<Wmo_t>::Failure(root.error);
    Wmo_t wmo;
    wmo.root = std::move(root.value);
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < wmo.root.groupCount; ++i) {
        const std::string name = GroupFileName(rootName, i);
        bytes.clear();
        if (!groupFiles || !groupFiles(name, bytes)) {
            wmo.skipped.push_back(name + ": not found");
            continue;
        }
        Result<WmoGroup_t> group = ReadGroup(bytes.data(), bytes.size());
        if (!group.Ok()) {
            wmo.skipped.push_back(name + ": " + group.error);
            continue;
        }
        for (const auto& entry : wmo.root.groupNames)
            if (entry.first == group.value.nameOffset)
                group.value.name = entry.second;
        if (group.value.name.empty() && i < wmo.root.groups.size())
            group.value.name = wmo.root.groups[i].name;
        if (group.value.name.empty())
            group.value.name = "group " + std::to_string(i);
        wmo.groups.push_back(std::move(group.value));
        wmo.groupIndices.push_back(i);
    }
    return Result<Wmo_t>::Success(std::move(wmo));
}

std::string CWmoReader::GroupFileName(const std::string& rootName, uint32_t index)
{
    std::string stem = rootName;
    if (stem.size() >= 4) {
        std::string suffix = stem.substr(stem.size() - 4);
        for (char& c : suffix)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (suffix == ".wmo")
            stem.resize(stem.size() - 4);
    }
    char number[16];
    std::snprintf(number, sizeof number, "_%03u.wmo", index);
    return stem + number;
}

bool CWmoReader::IsGroupFileName(const std::string& name)
{
    if (name.size() < 9)
        return false;
    const std::string tail = name.substr(name.size() - 8);   // "_NNN.wmo"
    if (tail[0] != '_' || std::tolower(static_cast<unsigned char>(tail[5])) != 'w' ||
        std::tolower(static_cast<unsigned char>(tail[6])) != 'm' ||
        std::tolower(static_cast<unsigned char>(tail[7])) != 'o' || tail[4] != '.')
        return false;
    for (int k = 1; k <= 3; ++k)
        if (!std::isdigit(static_cast<unsigned char>(tail[k])))
            return false;
    return true;
}

} // namespace World
