#pragma once
#include "Field.h"

namespace DBCField {

// Field type "float": a 32-bit IEEE value with six significant digits.
class CFloatField : public CField {
public:
    explicit CFloatField(const FieldInfo_t& info);
    ~CFloatField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;
    // The value itself, for the walks that hand floats to the grid as numbers.
    static int GetFloat(float& value, CFileBuffer& reader);
};

} // namespace DBCField
