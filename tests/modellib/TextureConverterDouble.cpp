// Stands in for the texture library: writes the BLP bytes unchanged to the
// PNG path (or into the PNG bytes) and remembers each call, or refuses bytes marked as rejected.
#include "TextureConverter.h"

#include "ModelTestSupport.h"

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

const char* const RejectedTexture = "BAD!";

std::vector<ConverterCall_t>& ConverterCalls()
{
    static std::vector<ConverterCall_t> calls;
    return calls;
}

int CTextureConverter::Convert(const void* data, uint32_t size, const std::string& pngPath) const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    ConverterCalls().push_back({pngPath, std::vector<unsigned char>(bytes, bytes + size)});
    if (size >= 4 && std::memcmp(bytes, RejectedTexture, 4) == 0)
        return 1;
    std::ofstream out(pngPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), size);
    return out.good() ? 0 : 1;
}

int CTextureConverter::Convert(const void* data, uint32_t size, std::vector<unsigned char>& png) const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    ConverterCalls().push_back({std::string(), std::vector<unsigned char>(bytes, bytes + size)});
    if (size >= 4 && std::memcmp(bytes, RejectedTexture, 4) == 0)
        return 1;
    png.assign(bytes, bytes + size);
    return 0;
}
