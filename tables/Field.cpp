#include "Field.h"

#include "FileBuffer.h"
#include "NumberText.h"

namespace DBCField {

CField::CField(const FieldInfo_t& fieldInfo) : info(fieldInfo)
{
    info.size = 4;
}

CField::~CField() = default;

int CField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    int32_t value = 0;
    reader.Read(value);
    NumberText::AssignSigned(text, value);
    return reader.IsGood() ? 0 : -1;
}

int CField::GetValue(int32_t& value, std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    reader.Read(value);
    NumberText::AssignSigned(text, value);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
