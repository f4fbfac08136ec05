#pragma once
#include "Data.h"

namespace MPQData {

// Header of a WDB client cache file; signature and language are stored last character first.
class CWDBHeader : public CData {
public:
    CWDBHeader();
    ~CWDBHeader() override;
    int32_t GetSize() const override { return 20; }
    int Read(CFileBuffer& reader) override;

    char signature[4];
    int32_t clientVersion = 0;
    char language[4];
    int32_t rowSize = 0;
    int32_t version = 0;
};

} // namespace MPQData
