#include "CStringField.h"

#include "FileBuffer.h"

namespace DBCField {

CCStringField::CCStringField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_CSTRING;
    this->info.size = 0;
}

CCStringField::~CCStringField() = default;

int CCStringField::GetText(std::string& text, CFileBuffer& reader, int64_t, int64_t)
{
    reader.ReadCString(text);
    // Line breaks would split the grid's text lines: CR LF shows as \n.
    for (char& c : text) {
        if (c == '\r')
            c = '\\';
        else if (c == '\n')
            c = 'n';
    }
    return reader.IsGood() ? 0 : -1;
}

} // namespace DBCField
