#pragma once
#include <cstdint>
#include <string>

// Turns BLP bytes in memory into a PNG file. The library's build binds it to
// the texture library; tests link their own definition instead.
class CTextureConverter {
public:
    // 0 when the PNG file was written; any other value otherwise.
    int Convert(const void* data, uint32_t size, const std::string& pngPath) const;
};
