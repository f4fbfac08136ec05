#pragma once
#include "Field.h"

namespace DBCField {

// Field type "cstring": NUL-terminated text stored inline.
class CCStringField : public CField {
public:
    explicit CCStringField(const FieldInfo_t& info);
    ~CCStringField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;
};

} // namespace DBCField
