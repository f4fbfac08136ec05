#include "FloatField.h"

#include "FileBuffer.h"

#include <cstdio>

namespace DBCField {

CFloatField::CFloatField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_FLOAT;
}

CFloatField::~CFloatField() = default;

int CFloatField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    float value = 0.0f;
    reader.Read(value);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), "%#g", static_cast<double>(value));
    text.assign(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
