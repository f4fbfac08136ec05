#pragma once
#include <cstdint>

class CFileBuffer;

namespace MPQData {

// Common base of the 20-byte headers that open DBC tables and WDB cache files.
class CData {
public:
    virtual ~CData();
    virtual int32_t GetSize() const = 0;
    // Reads the header at the reader's position; 0 while the reader is still good.
    virtual int Read(CFileBuffer& reader);

    int32_t dataType;

protected:
    explicit CData(int32_t dataType) : dataType(dataType) {}
};

} // namespace MPQData
