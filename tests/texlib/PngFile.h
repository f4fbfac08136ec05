#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A PNG read back for comparison: always expanded to 8-bit RGBA.
struct PngFile_t {
    bool ok = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = -1;   // as stored: PNG_COLOR_TYPE_RGB, _RGBA, ...
    std::vector<uint8_t> rgba;
};

inline PngFile_t ReadPng(const std::string& path)
{
    PngFile_t out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // The simplified API does not tell the colour type; read it from IHDR.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        unsigned char header[26];
        if (std::fread(header, 1, sizeof header, file) == sizeof header)
            out.colourType = header[25];
        std::fclose(file);
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return PngFile_t();
    }
    out.width = image.width;
    out.height = image.height;
    out.ok = true;
    return out;
}

// The largest difference of any channel between two pictures of one size.
inline int MaxChannelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        if (d > worst)
            worst = d;
    }
    return worst;
}
