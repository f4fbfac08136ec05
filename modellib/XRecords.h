#pragma once
#include <cstdint>
#include <string>

// What the .x writer gathers from a model before writing.
namespace X {

struct Texture_t {
    int16_t value = 0;           // low 16 bits of the model texture's flags
    std::string textureFile;     // empty: the texture has no file
};

} // namespace X
