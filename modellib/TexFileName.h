#pragma once
#include <string>
#include <vector>

#include "M2SubStruct.h"

namespace M2 {

// Sub-structure 11: the texture file names, one entry per texture of table
// 10 so that position k always belongs to texture k. A texture whose name
// is empty (a length of 0 or 1) or lies outside the file keeps an empty entry.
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
