#pragma once
#include <vector>

#include "ModelTable.h"
#include "SkinRecords.h"

namespace Skin {

// One numbered part of a skin file: the header or a table.
class CBase {
public:
    explicit CBase(int number) : index(number) {}
    virtual ~CBase() = default;
    int Index() const { return index; }

private:
    int index;
};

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
