#include "IntegerField.h"

namespace DBCField {

CIntegerField::CIntegerField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_INTEGER;
}

CIntegerField::~CIntegerField() = default;

} // namespace DBCField
