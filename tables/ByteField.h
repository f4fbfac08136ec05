#pragma once
#include "Field.h"

namespace DBCField {

// Field type "byte": one unsigned byte in decimal.
class CByteField : public CField {
public:
    explicit CByteField(const FieldInfo_t& info);
    ~CByteField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;
};

} // namespace DBCField
