#pragma once
#include <cstdint>

// Vectors as the model files store them: 32-bit floats, x first.
struct vec3d {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct vec2d {
    float x = 0.0f;
    float y = 0.0f;
};

// One value of a plain table (numbers, vectors).
template <typename T>
struct base_t {
    T value{};
};
