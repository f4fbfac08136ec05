#pragma once
#include "Data.h"

namespace MPQData {

// Header of a WDB client cache file; signature and language are stored last character first.
// Clients from 3.0.8 (build 9506) on write a cache version after the record
// version, which makes the header 24 bytes long.
class CWDBHeader : public CData {
public:
    // The first client build whose cache files carry the cache version.
    static const int32_t CacheVersionBuild = 9506;

    CWDBHeader();
    ~CWDBHeader() override;
    int32_t GetSize() const override { return headerSize; }
    // Reads the 20 bytes every cache file has, then the cache version where
    // the file's entries or, failing them, its build say there is one. On
    // success the reader stands where the entries begin.
    int Read(CFileBuffer& reader) override;

    char signature[4];
    int32_t clientVersion = 0;
    char language[4];
    int32_t rowSize = 0;
    int32_t version = 0;
    int32_t cacheVersion = 0;   // 0 when the header has none
    int32_t headerSize = 20;

private:
    bool HasCacheVersion(const CFileBuffer& reader) const;
};

} // namespace MPQData
