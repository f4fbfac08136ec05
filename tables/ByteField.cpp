#include "ByteField.h"

#include "FileBuffer.h"
#include "NumberText.h"

namespace DBCField {

CByteField::CByteField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_BYTE;
    this->info.size = 1;
}

CByteField::~CByteField() = default;

int CByteField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    uint8_t value = 0;
    reader.Read(value);
    NumberText::AssignUnsigned(text, value);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
