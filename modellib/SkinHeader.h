#pragma once

#include "ModelReader.h"
#include "SkinBase.h"
#include "SkinRecords.h"

namespace Skin {

// Sub-structure 1: the 48-byte header; fields the file does not reach stay zero.
class CHeader : public CBase {
public:
    CHeader() : CBase(1) {}
    ~CHeader() override = default;

    void Clear() { header = Header_t(); }
    int Read(CModelReader& in)
    {
        ReadRecord(in, header);
        return 0;
    }
    const Header_t& Get() const { return header; }

private:
    Header_t header;
};

} // namespace Skin
