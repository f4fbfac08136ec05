#pragma once
#include <vector>

#include "ModelTable.h"
#include "SkinBase.h"
#include "SkinRecords.h"

namespace Skin {

// Table N of a skin file.
template <int N, typename T>
class CSubStruct : public CBase {
public:
    CSubStruct() : CBase(N) {}
    ~CSubStruct() override = default;

    void Clear() { items.clear(); }
    int Read(CModelReader& in, const Pair_t& pair)
    {
        ReadTable(in, pair.offset, pair.count, items);
        return 0;
    }
    const std::vector<T>& Items() const { return items; }

private:
    std::vector<T> items;
};

} // namespace Skin
