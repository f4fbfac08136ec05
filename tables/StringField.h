#pragma once
#include "Field.h"

namespace DBCField {

// Field type "string": an offset into the DBC string block.
class CStringField : public CField {
public:
    explicit CStringField(const FieldInfo_t& info);
    ~CStringField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;
};

} // namespace DBCField
