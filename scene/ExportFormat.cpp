#include "ExportFormat.h"

#include <cctype>

namespace ExportFormat {

const std::vector<Format_t>& All()
{
    static const std::vector<Format_t> formats = {
        {Kind::Glb, ".glb", "glTF binary, textures inside"},
        {Kind::Gltf, ".gltf", "glTF with .bin and PNG textures"},
        {Kind::Obj, ".obj", "Wavefront OBJ with .mtl and PNG textures"},
        {Kind::Fbx, ".fbx", "FBX (binary) with PNG textures"},
        {Kind::Dae, ".dae", "COLLADA with PNG textures"},
        {Kind::X, ".x", "DirectX .x text with PNG textures"},
    };
    return formats;
}

bool FromPath(const std::string& path, Kind& kind)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Format_t& format : All()) {
        if (extension == format.extension) {
            kind = format.kind;
            return true;
        }
    }
    return false;
}

} // namespace ExportFormat
