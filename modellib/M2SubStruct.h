#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "M2Base.h"
#include "M2Records.h"
#include "ModelTable.h"

namespace M2 {

// Table N of a model: its elements in file order.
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

// Sub-structure 1: the 304-byte header at the start of the file. Fields the
// file does not reach stay zero.
template <>
class CSubStruct<1, Header_t> : public CBase {
public:
    CSubStruct() : CBase(1) {}
    ~CSubStruct() override = default;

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

// Sub-structure 2: the model's name, read up to its zero byte (the stored
// length plays no part).
template <>
class CSubStruct<2, std::string> : public CBase {
public:
    CSubStruct() : CBase(2) {}
    ~CSubStruct() override = default;

    void Clear() { name.clear(); }
    int Read(CModelReader& in, uint32_t offset)
    {
        if (in.Seek(offset) == 0)
            in.ReadString(name);
        return 0;
    }
    const std::string& Get() const { return name; }

private:
    std::string name;
};

} // namespace M2
