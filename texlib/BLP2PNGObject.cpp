#include "BLP2PNGObject.h"
#include "BLPDecoder.h"
#include "PNGWriter.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

CBLP2PNGObject::CBLP2PNGObject() = default;

CBLP2PNGObject::~CBLP2PNGObject() = default;

int CBLP2PNGObject::Decode(const void* data, uint32_t size, Image_t& image) const
{
    image = Image_t();
    int result;
    try {
        result = CBLPDecoder(static_cast<const uint8_t*>(data), data ? size : 0).Decode(image);
    } catch (const std::bad_alloc&) {
        result = ErrorInput;
    }
    if (result != Success)
        image = Image_t();
    return result;
}

namespace {

// Whether the picture holds the pixels its size says.
bool IsWhole(const CBLP2PNGObject::Image_t& image)
{
    return image.width != 0 && image.height != 0 &&
           image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

} // namespace

int CBLP2PNGObject::WritePNG(const Image_t& image, const std::string& pngPath) const
{
    if (!IsWhole(image))
        return ErrorOutput;
    try {
        return CPNGWriter::Write(pngPath, image.rgba.data(), image.width, image.height, image.hasAlpha);
    } catch (const std::bad_alloc&) {
        return ErrorOutput;
    }
}

int CBLP2PNGObject::EncodePNG(const Image_t& image, std::vector<uint8_t>& png) const
{
    png.clear();
    if (!IsWhole(image))
        return ErrorOutput;
    try {
        return CPNGWriter::Encode(png, image.rgba.data(), image.width, image.height, image.hasAlpha);
    } catch (const std::bad_alloc&) {
        png.clear();
        return ErrorOutput;
    }
}

int CBLP2PNGObject::Convert(const void* data, uint32_t size, std::vector<uint8_t>& png) const
{
    png.clear();
    Image_t image;
    const int result = Decode(data, size, image);
    return result != Success ? result : EncodePNG(image, png);
}

int CBLP2PNGObject::Convert(const void* data, uint32_t size, const std::string& pngPath) const
{
    Image_t image;
    const int result = Decode(data, size, image);
    return result != Success ? result : WritePNG(image, pngPath);
}

int CBLP2PNGObject::Convert(const std::string& blpPath, const std::string& pngPath) const
{
    // Read the whole file first: a directory, a device or an oversized file
    // is refused before anything is allocated for it.
    struct stat status;
    if (::stat(blpPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<uint64_t>(status.st_size) > MaxFileSize)
        return ErrorInput;
    FILE* file = std::fopen(blpPath.c_str(), "rb");
    if (!file)
        return ErrorInput;
    std::vector<uint8_t> bytes;
    int result = Success;
    try {
        bytes.resize(static_cast<size_t>(status.st_size));
        // One byte more than expected shows a file that grew meanwhile.
        uint8_t extra;
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fread(&extra, 1, 1, file) != 0)
            result = ErrorInput;
    } catch (const std::bad_alloc&) {
        result = ErrorInput;
    }
    std::fclose(file);
    if (result != Success)
        return result;
    return Convert(bytes.data(), static_cast<uint32_t>(bytes.size()), pngPath);
}

const char* CBLP2PNGObject::ResultText(int result)
{
    switch (result) {
    case Success:
        return "success";
    case ErrorInput:
        return "the texture cannot be read";
    case ErrorNotBLP:
        return "not a BLP texture";
    case ErrorUnsupported:
        return "unsupported BLP encoding";
    case ErrorDimensions:
        return "texture dimensions out of range";
    case ErrorTruncated:
        return "texture data truncated or out of bounds";
    case ErrorCorrupt:
        return "texture data damaged";
    case ErrorOutput:
        return "the PNG file cannot be written";
    default:
        return "unknown failure";
    }
}
