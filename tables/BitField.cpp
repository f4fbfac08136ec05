#include "BitField.h"

#include "FileBuffer.h"

namespace DBCField {

CBitField::CBitField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_BIT;
}

CBitField::~CBitField() = default;

int CBitField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    uint32_t value = 0;
    reader.Read(value);
    int digits = 8;
    while (digits < 32 && (value >> digits) != 0)
        ++digits;
    text.resize(static_cast<size_t>(digits) + 1);
    for (int i = 0; i < digits; ++i)
        text[static_cast<size_t>(i)] = ((value >> (digits - 1 - i)) & 1u) ? '1' : '0';
    text[static_cast<size_t>(digits)] = 'B';
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
