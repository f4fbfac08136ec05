#include "GreyPng.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace GreyPng {

namespace {

// rows: width samples of depth bits each, big-endian as PNG stores them.
bool Write(const std::string& path, uint32_t width, uint32_t height, int depth, const std::vector<uint8_t>& rows)
{
    if (width == 0 || height == 0 || rows.size() != static_cast<size_t>(width) * height * (depth / 8))
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * (depth / 8);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rows[y * stride]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

} // namespace

bool Write16(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels)
{
    std::vector<uint8_t> rows;
    rows.reserve(pixels.size() * 2);
    for (const uint16_t p : pixels) {
        rows.push_back(static_cast<uint8_t>(p >> 8));
        rows.push_back(static_cast<uint8_t>(p & 0xFF));
    }
    return Write(path, width, height, 16, rows);
}

bool Write8(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels)
{
    return Write(path, width, height, 8, pixels);
}

} // namespace GreyPng
