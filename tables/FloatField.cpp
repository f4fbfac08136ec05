#include "FloatField.h"

#include "FileBuffer.h"

#include "GridText.h"

namespace DBCField {

CFloatField::CFloatField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_FLOAT;
}

CFloatField::~CFloatField() = default;

int CFloatField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    float value = 0.0f;
    const int result = GetFloat(value, reader);
    text = GridText::ShownFloat(value);
    return result;
}

int CFloatField::GetFloat(float& value, CFileBuffer& reader)
{
    value = 0.0f;
    reader.Read(value);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
