#include "BLPFileObject.h"

#include "BLP2PNGObject.h"

#include "MPQFileWrapper.h"
#include "TextureConverter.h"

#include <new>
#include <vector>

CBLPFileObject::CBLPFileObject() = default;

CBLPFileObject::~CBLPFileObject() = default;

int CBLPFileObject::Extract(const std::string& archive, const std::string& blpName, const std::string& pngPath)
{
    CMPQFileWrapper file;
    if (file.Open(archive, blpName) != 0)
        return -1;
    uint32_t size = 0;
    if (file.GetSize(size) != 0)
        return -1;
    // The size comes from the archive's tables: nothing larger than the
    // converter accepts is allocated.
    if (size > CBLP2PNGObject::MaxFileSize)
        return -1;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (size > 0 && file.Read(bytes.data(), size) != 0)
        return -1;
    CTextureConverter converter;
    return converter.Convert(bytes.data(), size, pngPath) == 0 ? 0 : -1;
}
