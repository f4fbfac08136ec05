#include "AmountField.h"

namespace DBCField {

CAmountField::CAmountField(const FieldInfo_t& info) : CField(info)
{
    fieldType = FT_AMOUNT;
}

CAmountField::~CAmountField() = default;

} // namespace DBCField
