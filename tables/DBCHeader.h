#pragma once
#include "Data.h"

namespace MPQData {

// Header of a DBC client-database table: signature and the four counts.
class CDBCHeader : public CData {
public:
    CDBCHeader();
    ~CDBCHeader() override;
    int32_t GetSize() const override { return 20; }
    int Read(CFileBuffer& reader) override;

    char signature[4];
    int32_t recordCount = 0;
    int32_t fieldCount = 0;
    int32_t recordSize = 0;
    int32_t stringSize = 0;
};

} // namespace MPQData
