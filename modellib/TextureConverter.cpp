#include "TextureConverter.h"

#include "BLP2PNGObject.h"

int CTextureConverter::Convert(const void* data, uint32_t size, const std::string& pngPath) const
{
    CBLP2PNGObject converter;
    return converter.Convert(data, size, pngPath);
}

int CTextureConverter::Convert(const void* data, uint32_t size, std::vector<unsigned char>& png) const
{
    CBLP2PNGObject converter;
    return converter.Convert(data, size, png);
}
