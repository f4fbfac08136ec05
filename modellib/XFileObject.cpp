#include "XFileObject.h"

#include "M2Object.h"
#include "ModelNames.h"
#include "SkinObject.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
const char* const Header = "xof 0303txt 0032";
const char* const I1 = "  ";
const char* const I2 = "    ";
const char* const I3 = "      ";
const size_t StreamBufferSize = 1 << 20;

const char* Separator(size_t i, size_t count)
{
    return i + 1 < count ? "," : ";";
}

// A float exactly as a stream at precision 6 in default notation writes it
// (as printf's %.6g), without the stream's formatting machinery, which
// dominates the time of a large export.
struct Float {
    float value;
};

std::ostream& operator<<(std::ostream& out, Float f)
{
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), f.value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return out << static_cast<double>(f.value);
    return out.write(text, result.ptr - text);
}
} // namespace

CXFileObject::CXFileObject() = default;

CXFileObject::~CXFileObject() = default;

void CXFileObject::Gather(const CM2Object& model, const CSkinObject& skin)
{
    vertices.reserve(vertices.size() + model.Vertices().size());
    for (const M2::Vertex_t& v : model.Vertices())
        vertices.push_back({v.position, v.normal, v.texCoord});

    // Whole triangles only: a trailing one or two indices make none.
    const auto& indices = skin.Indices();
    triangles.reserve(triangles.size() + indices.size() / 3);
    for (size_t i = 0; i + 3 <= indices.size(); i += 3)
        triangles.push_back({indices[i].value, indices[i + 1].value, indices[i + 2].value});

    // Names line up with the texture table; a texture without one gets no file.
    const auto& names = model.TextureFileNames();
    for (size_t k = 0; k < model.Textures().size(); ++k) {
        X::Texture_t texture;
        texture.value = static_cast<int16_t>(model.Textures()[k].flags & 0xFFFF);
        if (k < names.size())
            texture.textureFile = ModelNames::TextureFileName(names[k]);
        textures.push_back(texture);
    }

    const auto& subMeshes = skin.SubMeshes();
    const auto& units = skin.TextureUnits();
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        const Skin::SubMesh_t& sub = subMeshes[i];
        X::MeshIndex_t mesh;
        mesh.subMeshNumber = static_cast<uint16_t>(i);
        mesh.firstVertex = sub.firstVertex;
        mesh.vertexCount = sub.vertexCount;
        mesh.firstTriangle = static_cast<uint16_t>(sub.firstIndex / 3);
        mesh.triangleCount = static_cast<uint16_t>(sub.indexCount / 3);
        for (const Skin::Texture_t& unit : units) {
            if (unit.subMesh == mesh.subMeshNumber) {
                mesh.material = unit.texture;
                break;
            }
        }
        meshes[sub.meshKey].push_back(mesh);
    }
}

int CXFileObject::Write(const CM2Object& model, const CSkinObject& skin, const std::wstring& path)
{
    Gather(model, skin);

    std::unique_ptr<char[]> buffer(new char[StreamBufferSize]);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), StreamBufferSize);
    out.open(ModelNames::Narrow(path), std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return -1;
    // A failed write leaves no half-written file behind (only a plain file
    // is removed: the path may name a device).
    const std::string narrowPath = ModelNames::Narrow(path);
    auto removePartial = [&] {
        std::error_code ec;
        if (std::filesystem::is_regular_file(narrowPath, ec))
            std::filesystem::remove(narrowPath, ec);
    };
    auto fail = [&] {
        out.close();
        removePartial();
        return -1;
    };
    out.precision(6);
    out << Header << '\n';
    if (out.fail())
        return fail();

    WriteMaterials(out);
    for (const auto& group : meshes) {
        for (const X::MeshIndex_t& mesh : group.second) {
            WriteMesh(out, group.first, mesh);
            if (out.fail())
                return fail();
        }
    }
    out.close();
    if (out.fail()) {
        removePartial();
        return -1;
    }
    return 0;
}

void CXFileObject::WriteMaterials(std::ostream& out) const
{
    for (size_t n = 0; n < textures.size(); ++n) {
        out << "Material Material" << n << " {\n"
            << I1 << "0.000000;0.000000;0.000000;1.000000;;\n"
            << I1 << "0.000000;\n"
            << I1 << "0.000000;0.000000;0.000000;;\n"
            << I1 << "0.000000;0.000000;0.000000;;\n";
        // A texture without a file is a plain material.
        if (!textures[n].textureFile.empty()) {
            out << I1 << "TextureFilename {\n"
                << I2 << '"' << textures[n].textureFile << "\";\n"
                << I1 << "}\n";
        }
        out << "}\n";
    }
}

void CXFileObject::WriteMesh(std::ostream& out, uint32_t key, const X::MeshIndex_t& mesh) const
{
    // Ranges are kept inside the tables: what lies past their end is not written.
    const size_t fv = mesh.firstVertex;
    const size_t vc = fv < vertices.size() ? std::min<size_t>(mesh.vertexCount, vertices.size() - fv) : 0;
    const size_t ft = mesh.firstTriangle;
    const size_t tc = ft < triangles.size() ? std::min<size_t>(mesh.triangleCount, triangles.size() - ft) : 0;
    const int base = static_cast<int>(fv);

    auto faces = [&](const char* indent) {
        out << indent << tc << ";\n";
        for (size_t t = 0; t < tc; ++t) {
            const X::Triangle_t& f = triangles[ft + t];
            out << indent << "3;" << (static_cast<int>(f.a) - base) << ',' << (static_cast<int>(f.b) - base) << ','
                << (static_cast<int>(f.c) - base) << ';' << Separator(t, tc) << '\n';
        }
    };

    out << '\n'
        << "Frame Frame" << (key & 0xFFFF) << '_' << mesh.subMeshNumber << " {\n"
        << I1 << "FrameTransformMatrix {\n"
        << I2 << "1.000000,0.000000,0.000000,0.000000,\n"
        << I2 << "0.000000,1.000000,0.000000,0.000000,\n"
        << I2 << "0.000000,0.000000,1.000000,0.000000,\n"
        << I2 << "0.000000,0.000000,0.000000,1.000000;;\n"
        << I1 << "} \n"
        << I1 << "Mesh {\n"
        << I2 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec3d& p = vertices[fv + v].position;
        out << I2 << Float{p.x} << ';' << Float{p.y} << ';' << Float{p.z} << ';' << Separator(v, vc) << '\n';
    }
    faces(I2);

    out << I2 << "MeshNormals { \n" << I3 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec3d& n = vertices[fv + v].normal;
        out << I3 << Float{n.x} << ';' << Float{n.y} << ';' << Float{n.z} << ';' << Separator(v, vc) << '\n';
    }
    faces(I3);
    out << I2 << "}\n";

    out << I2 << "MeshTextureCoords {\n" << I3 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec2d& uv = vertices[fv + v].texCoord;
        out << I3 << Float{uv.x} << ';' << Float{uv.y} << ';' << Separator(v, vc) << '\n';
    }
    out << I2 << "}\n";

    out << I2 << "MeshMaterialList {\n" << I3 << "1;\n" << I3 << tc << ";\n";
    for (size_t t = 0; t < tc; ++t)
        out << I3 << '0' << Separator(t, tc) << '\n';
    out << I3 << "{ Material" << mesh.material << "}\n" << I2 << "}\n" << I1 << "}\n" << "}\n";
}
