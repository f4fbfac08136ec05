#pragma once
#include <cstdint>
#include <string>

class CFileBuffer;

namespace DBCField {

// What one Field element of a definition file says.
struct FieldInfo_t {
    std::string title;
    int32_t position = -1;   // -1: none given
    std::string typeName;
    int32_t size = 0;        // replaced by the type's own size
    int32_t skipByte = 0;    // unit of bytes skipped after a WDB amount field
};

enum FieldType {
    FT_INTEGER = 0,
    FT_STRING = 1,
    FT_FLOAT = 2,
    FT_BIT = 3,
    FT_BYTE = 4,
    FT_CSTRING = 5,
    FT_AMOUNT = 6,
};

// One column's definition; turns the bytes of one field into the text of one
// cell. The base class reads a signed 32-bit integer.
class CField {
public:
    explicit CField(const FieldInfo_t& info);
    virtual ~CField();

    // Reads the field at the reader's position and advances past it. 0 while
    // the reader is still good afterwards. fieldOffset is where the walk
    // believes the field lies and stringBlockOffset where the DBC string
    // block starts; only string fields use them.
    virtual int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset);
    // Reads a signed 32-bit value (the WDB walk's amount fields).
    virtual int GetValue(int32_t& value, std::string& text, CFileBuffer& reader, int64_t fieldOffset,
                         int64_t stringBlockOffset);

    int32_t fieldType = FT_INTEGER;
    FieldInfo_t info;
};

} // namespace DBCField
