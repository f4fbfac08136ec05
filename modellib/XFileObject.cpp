#include "XFileObject.h"

#include "GeometryBuilder.h"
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

void CXFileObject::Gather(const Geometry::Model_t& model)
{
    // A texture without a usable name gets no file.
    for (const Geometry::Texture_t& texture : model.textures) {
        X::Texture_t item;
        item.value = static_cast<int16_t>(texture.flags & 0xFFFF);
        item.textureFile = ModelNames::TextureFileName(texture.name);
        textures.push_back(item);
    }
    for (size_t i = 0; i < model.subMeshes.size(); ++i)
        meshes[model.subMeshes[i].meshKey].push_back(i);
}

int CXFileObject::Write(const CM2Object& model, const CSkinObject& skin, const std::wstring& path)
{
    Geometry::Model_t geometry;
    CGeometryBuilder::Build(model, skin, geometry);
    return Write(geometry, path);
}

int CXFileObject::Write(const Geometry::Model_t& model, const std::wstring& path)
{
    std::string narrowPath;
    if (!ModelNames::PlatformPath(path, narrowPath))
        return -1;
    Gather(model);

    std::unique_ptr<char[]> buffer(new char[StreamBufferSize]);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), StreamBufferSize);
    out.open(narrowPath, std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return -1;
    // A failed write leaves no half-written file behind (only a plain file
    // is removed: the path may name a device).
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
        for (const size_t i : group.second) {
            WriteMesh(out, model, model.subMeshes[i]);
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

// Each mesh carries its own copy of its vertices; faces count from its first
// vertex, and only faces whose three vertices are written are written.
void CXFileObject::WriteMesh(std::ostream& out, const Geometry::Model_t& model, const Geometry::SubMesh_t& mesh) const
{
    const size_t vc = mesh.vertices.size();
    const size_t tc = mesh.triangles.size();
    const auto vertex = [&](size_t v) -> const Geometry::Vertex_t& { return model.vertices[mesh.vertices[v]]; };

    auto faces = [&](const char* indent) {
        out << indent << tc << ";\n";
        for (size_t t = 0; t < tc; ++t) {
            const auto& f = mesh.triangles[t];
            out << indent << "3;" << f[0] << ',' << f[1] << ',' << f[2] << ';' << Separator(t, tc) << '\n';
        }
    };

    out << '\n'
        << "Frame Frame" << (mesh.meshKey & 0xFFFF) << '_' << mesh.number << " {\n"
        << I1 << "FrameTransformMatrix {\n"
        << I2 << "1.000000,0.000000,0.000000,0.000000,\n"
        << I2 << "0.000000,1.000000,0.000000,0.000000,\n"
        << I2 << "0.000000,0.000000,1.000000,0.000000,\n"
        << I2 << "0.000000,0.000000,0.000000,1.000000;;\n"
        << I1 << "} \n"
        << I1 << "Mesh {\n"
        << I2 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec3d& p = vertex(v).position;
        out << I2 << Float{p.x} << ';' << Float{p.y} << ';' << Float{p.z} << ';' << Separator(v, vc) << '\n';
    }
    faces(I2);

    out << I2 << "MeshNormals { \n" << I3 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec3d& n = vertex(v).normal;
        out << I3 << Float{n.x} << ';' << Float{n.y} << ';' << Float{n.z} << ';' << Separator(v, vc) << '\n';
    }
    faces(I3);
    out << I2 << "}\n";

    out << I2 << "MeshTextureCoords {\n" << I3 << vc << ";\n";
    for (size_t v = 0; v < vc; ++v) {
        const vec2d& uv = vertex(v).texCoord;
        out << I3 << Float{uv.x} << ';' << Float{uv.y} << ';' << Separator(v, vc) << '\n';
    }
    out << I2 << "}\n";

    out << I2 << "MeshMaterialList {\n" << I3 << "1;\n" << I3 << tc << ";\n";
    for (size_t t = 0; t < tc; ++t)
        out << I3 << '0' << Separator(t, tc) << '\n';
    out << I3 << "{ Material" << mesh.texture << "}\n" << I2 << "}\n" << I1 << "}\n" << "}\n";
}
