#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Tincture builds everything hidden but its public classes.
#define TINCTURE_API __attribute__((visibility("default")))

// Converts a BLP texture to a PNG file or PNG bytes (the top mip level, RGBA). Results:
// 0 on success, non-zero on failure; on failure no PNG is left behind.
class TINCTURE_API CBLP2PNGObject {
public:
    // Failure codes; every non-zero result is one of these.
    enum Result {
        Success = 0,
        ErrorInput = -1,       // the BLP file cannot be read, or is too large
        ErrorNotBLP = -2,      // no "BLP1" or "BLP2" magic
        ErrorUnsupported = -3, // unknown compression, encoding or alpha depth
        ErrorDimensions = -4,  // width or height zero or above MaxDimension
        ErrorTruncated = -5,   // header, palette or mip data past the end, or too short
        ErrorCorrupt = -6,     // content that does not decode to the stated picture
        ErrorOutput = -7       // the PNG cannot be written
    };

    // Largest width and height accepted, and largest BLP file read
    // (an uncompressed 8192 x 8192 texture with all its mip levels fits).
    static const uint32_t MaxDimension = 8192;
    static const uint32_t MaxFileSize = 384u << 20;

    // A decoded picture: width * height pixels, 4 bytes each (R, G, B, A),
    // rows top to bottom. Alpha is 255 throughout when hasAlpha is false.
    struct Image_t {
        uint32_t width = 0;
        uint32_t height = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> rgba;
    };

    CBLP2PNGObject();
    virtual ~CBLP2PNGObject();

    int Convert(const std::string& blpPath, const std::string& pngPath) const;
    int Convert(const void* data, uint32_t size, const std::string& pngPath) const;
    // As Convert, into PNG bytes in memory (empty after a failure).
    int Convert(const void* data, uint32_t size, std::vector<uint8_t>& png) const;

    // Decodes the top mip level of the BLP bytes given; reads nothing outside
    // [data, data + size) and keeps no reference to them.
    int Decode(const void* data, uint32_t size, Image_t& image) const;

    // Writes a decoded picture as PNG (RGBA, or RGB when it has no alpha).
    // The file appears only complete: an existing file is replaced on
    // success and left alone on failure.
    int WritePNG(const Image_t& image, const std::string& pngPath) const;
    // The same PNG as bytes in memory (empty after a failure).
    int EncodePNG(const Image_t& image, std::vector<uint8_t>& png) const;

    // A short English text for a result code.
    static const char* ResultText(int result);
};
