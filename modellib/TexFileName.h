#pragma once
#include <string>
#include <vector>

#include "M2SubStruct.h"

namespace M2 {

// Sub-structure 11: the texture file names, one entry per texture of table
// 10 so that position k always belongs to texture k. A texture whose flags
// are not 0 stores no name; its entry stays empty.
class CTexFileName : public CBase {
public:
    CTexFileName() : CBase(11) {}
    ~CTexFileName() override = default;

    void Clear() { names.clear(); }
    int Read(CModelReader& in, const std::vector<Texture_t>& textures);
    const std::vector<std::string>& Items() const { return names; }

private:
    std::vector<std::string> names;
};

} // namespace M2
