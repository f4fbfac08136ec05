#pragma once
#include "Field.h"

namespace DBCField {

// Field type "bit": a 32-bit value as binary digits followed by B.
class CBitField : public CField {
public:
    explicit CBitField(const FieldInfo_t& info);
    ~CBitField() override;
    int GetText(std::string& text, CFileBuffer& reader, int64_t fieldOffset, int64_t stringBlockOffset) override;
};

} // namespace DBCField
