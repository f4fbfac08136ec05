#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LargePageAllocator.h"

// A hash table kept in one array of small slots (open addressing, linear
// probing) that only grows between clears: the tree model adds one key per
// archive entry and never removes one, and a heap node per key cost it more
// in the allocator and in cache misses than the rest of its work.
// Slot: default-constructed means empty; Empty() tells it; Hash() gives the
// hash it was placed by.
template <class Slot>
class CProbeTable {
public:
    // The slot holding what same accepts, or the empty slot where it goes;
    // fill an empty one, then call Filled().
    template <class Same>
    Slot& Probe(uint64_t hash, Same same)
    {
        if (slots.empty())
            Grow();
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.Empty() || same(slot))
                return slot;
        }
    }

    template <class Same>
    const Slot* Find(uint64_t hash, Same same) const
    {
        if (slots.empty())
            return nullptr;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.Empty())
                return nullptr;
            if (same(slot))
                return &slot;
        }
    }

    // After a slot from Probe was filled; slot references are stale after it.
    void Filled()
    {
        if (++count * 4 > slots.size() * 3)
            Grow();
    }

    // Room for count keys without growing, when their number is known.
    void Reserve(size_t keys)
    {
        size_t size = slots.empty() ? 256 : slots.size();
        while (keys * 4 > size * 3)
            size *= 2;
        if (size > slots.size())
            Resize(size);
    }

    // Empties the table and keeps its slots for the next fill.
    void Clear()
    {
        if (count != 0)
            std::fill(slots.begin(), slots.end(), Slot{});
        count = 0;
    }

    size_t Size() const { return count; }

private:
    void Grow() { Resize(slots.empty() ? 256 : slots.size() * 2); }

    void Resize(size_t size)
    {
        Slots old(size);
        old.swap(slots);
        mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.Empty())
                continue;
            size_t i = slot.Hash() & mask;
            while (!slots[i].Empty())
                i = (i + 1) & mask;
            slots[i] = slot;
        }
    }

    using Slots = std::vector<Slot, CLargePageAllocator<Slot>>;
    Slots slots;
    size_t mask = 0;
    size_t count = 0;
};
