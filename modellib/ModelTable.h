#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ModelReader.h"
#include "ModelTypes.h"

// What one table element consumes in the file and how it is read. Records
// carry their own FileSize and ReadRecord (found in their namespace).
template <typename T>
struct ElementTraits {
    static constexpr uint32_t FileSize = T::FileSize;
    static int Read(CModelReader& in, T& element) { return ReadRecord(in, element); }
};

template <typename V>
struct ElementTraits<base_t<V>> {
    static_assert(sizeof(V) == 2 || sizeof(V) == 4 || sizeof(V) == 12, "plain table values are 2, 4 or 12 bytes");
    static constexpr uint32_t FileSize = sizeof(V);
    static int Read(CModelReader& in, base_t<V>& element) { return in.Read(element.value); }
};

// Appends count elements read back to back from offset. A count is not
// trusted: the table stops at the first element the file cannot hold, and
// memory is reserved only for what fits.
template <typename T>
void ReadTable(CModelReader& in, uint32_t offset, uint32_t count, std::vector<T>& items)
{
    if (count == 0)
        return;
    if (in.Seek(offset) != 0)
        return;
    uint32_t size = 0;
    if (in.GetSize(size) == 0) {
        const uint32_t fit = size > offset ? (size - offset) / ElementTraits<T>::FileSize : 0;
        items.reserve(items.size() + std::min(count, fit));
    }
    for (uint32_t i = 0; i < count; ++i) {
        T element{};
        if (ElementTraits<T>::Read(in, element) != 0)
            break;
        items.push_back(element);
    }
}
