#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Turns BLP bytes in memory into a PNG file or PNG bytes. The library's build binds it to
// the texture library; tests link their own definition instead.
class CTextureConverter {
public:
    // 0 when the PNG file was written; any other value otherwise.
    int Convert(const void* data, uint32_t size, const std::string& pngPath) const;
    // The same into PNG bytes in memory; 0 when they were made.
    int Convert(const void* data, uint32_t size, std::vector<unsigned char>& png) const;
};
