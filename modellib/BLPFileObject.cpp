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
    std::vector<unsigned char> bytes;
    if (Read(archive, blpName, bytes) != 0)
        return -1;
    CTextureConverter converter;
    return converter.Convert(bytes.data(), static_cast<uint32_t>(bytes.size()), pngPath) == 0 ? 0 : -1;
}

int CBLPFileObject::Read(const std::string& archive, const std::string& blpName, std::vector<unsigned char>& bytes)
{
    bytes.clear();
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
    // Reserved for the declared size but filled only as data arrives: a
    // damaged entry that claims hundreds of megabytes costs what it holds.
    try {
        bytes.reserve(size);
        const uint32_t step = 1u << 20;
        while (bytes.size() < size) {
            const uint32_t done = static_cast<uint32_t>(bytes.size());
            const uint32_t want = size - done < step ? size - done : step;
            bytes.resize(done + want);
            if (file.Read(bytes.data() + done, want) != 0) {
                bytes.clear();
                return -1;
            }
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return -1;
    }
    return 0;
}
