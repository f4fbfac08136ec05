#pragma once
#include "Field.h"

namespace DBCField {

// Field type "integer": a signed 32-bit value in decimal.
class CIntegerField : public CField {
public:
    explicit CIntegerField(const FieldInfo_t& info);
    ~CIntegerField() override;
};

} // namespace DBCField
