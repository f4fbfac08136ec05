#include "BLPFileObject.h"

#include "ArchiveEntrySource.h"
#include "BLP2PNGObject.h"
#include "TextureConverter.h"

#include <utility>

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
    CArchiveEntrySource source(archive);
    TResult<CEntrySource::Bytes_t> read = Read(source, blpName);
    bytes = read ? std::move(read.Value()) : std::vector<unsigned char>();
    return read ? 0 : -1;
}

// The size comes from the archive's tables: nothing larger than the
// converter accepts is allocated.
TResult<CEntrySource::Bytes_t> CBLPFileObject::Read(CEntrySource& source, const std::string& blpName)
{
    return source.ReadAtMost(blpName, CBLP2PNGObject::MaxFileSize);
}
