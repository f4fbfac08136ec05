#pragma once
#include <string>
#include <vector>

// The file formats a model is written in, named by their extensions.
namespace ExportFormat {

enum class Kind { X, Gltf, Glb, Obj, Fbx, Dae };

struct Format_t {
    Kind kind;
    const char* extension;     // with its dot, lower case
    const char* description;
};

// Every format, the most widely read first.
const std::vector<Format_t>& All();

// The format a path's extension names, in any case; false for any other.
bool FromPath(const std::string& path, Kind& kind);

} // namespace ExportFormat
