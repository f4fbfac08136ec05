#pragma once
#include <cstdint>
#include <string>

// Converts a BLP texture to a PNG file (the top mip level, RGBA). Results:
// 0 on success, non-zero on failure; on failure no PNG is left behind.
class CBLP2PNGObject {
public:
    CBLP2PNGObject();
    virtual ~CBLP2PNGObject();

    int Convert(const std::string& blpPath, const std::string& pngPath) const;
    int Convert(const void* data, uint32_t size, const std::string& pngPath) const;
};
