#include "PNGWriter.h"
#include "BLP2PNGObject.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

namespace {

std::atomic<unsigned> temporaryCounter{0};

void OnPNGError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPNGWarning(png_structp, png_const_charp) {}

// Appends what the library writes to the vector its io pointer names; a
// failed allocation leaves through the library's error path.
void AppendToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void FlushMemory(png_structp) {}

// Plain C style for the same reason as in the JPEG decoder: the library
// leaves through longjmp. The PNG goes to file, or else into memory.
int WriteStream(FILE* file, std::vector<uint8_t>* memory, const uint8_t* rgba, uint32_t width, uint32_t height,
                bool alpha, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGError, OnPNGWarning);
    if (!png)
        return CBLP2PNGObject::ErrorOutput;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return CBLP2PNGObject::ErrorOutput;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return CBLP2PNGObject::ErrorOutput;
    }
    if (file)
        png_init_io(png, file);
    else
        png_set_write_fn(png, memory, AppendToMemory, FlushMemory);
    png_set_compression_level(png, CPNGWriter::CompressionLevel);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return CBLP2PNGObject::Success;
}

} // namespace

int CPNGWriter::Write(const std::string& path, const uint8_t* rgba, uint32_t width, uint32_t height, bool alpha)
{
    if (path.empty() || width == 0 || height == 0 || !rgba)
        return CBLP2PNGObject::ErrorOutput;
    std::vector<png_bytep> rows(height);

    const std::string temporary =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return CBLP2PNGObject::ErrorOutput;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return CBLP2PNGObject::ErrorOutput;
    }
    int result = WriteStream(file, nullptr, rgba, width, height, alpha, rows);
    if (std::fflush(file) != 0 || std::ferror(file))
        result = CBLP2PNGObject::ErrorOutput;
    if (std::fclose(file) != 0)
        result = CBLP2PNGObject::ErrorOutput;
    if (result == CBLP2PNGObject::Success && std::rename(temporary.c_str(), path.c_str()) != 0)
        result = CBLP2PNGObject::ErrorOutput;
    if (result != CBLP2PNGObject::Success)
        ::unlink(temporary.c_str());
    return result;
}

int CPNGWriter::Encode(std::vector<uint8_t>& png, const uint8_t* rgba, uint32_t width, uint32_t height, bool alpha)
{
    png.clear();
    if (width == 0 || height == 0 || !rgba)
        return CBLP2PNGObject::ErrorOutput;
    std::vector<png_bytep> rows(height);
    const int result = WriteStream(nullptr, &png, rgba, width, height, alpha, rows);
    if (result != CBLP2PNGObject::Success)
        png.clear();
    return result;
}
