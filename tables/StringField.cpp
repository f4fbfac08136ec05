#include "StringField.h"

#include "FileBuffer.h"

#include <climits>

namespace DBCField {

namespace {
// Offsets the reader cannot address fail it, as a bad seek does.
void SeekTo(CFileBuffer& reader, int64_t offset)
{
    reader.SeekBeg(offset < 0 || offset > INT_MAX ? -1 : static_cast<int>(offset));
}
} // namespace

CStringField::CStringField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_STRING;
}

CStringField::~CStringField() = default;

int CStringField::GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset)
{
    text.clear();
    uint32_t offset = 0;
    reader.Read(offset);
    SeekTo(reader, stringBlockOffset + offset);
    reader.ReadCString(text);
    // Back to just behind the field, where the walk's bookkeeping says it ends.
    SeekTo(reader, fieldOffset + 4);
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
