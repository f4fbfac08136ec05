#pragma once
#include "Field.h"

namespace DBCField {

// Field type "amount": an integer that, in WDB entries, counts the units skipped after it.
class CAmountField : public CField {
public:
    explicit CAmountField(const FieldInfo_t& info);
    ~CAmountField() override;
};

} // namespace DBCField
