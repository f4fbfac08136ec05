#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// Memory for large arrays in huge pages where the system gives them on
// request: the tree model's tables for a million entries span tens of
// megabytes, touched all over, and a fault per 4 KiB page cost more than
// filling them.
template <class T>
struct CLargePageAllocator {
    using value_type = T;
    static const size_t LargePage = size_t(2) << 20;

    CLargePageAllocator() = default;
    template <class U>
    CLargePageAllocator(const CLargePageAllocator<U>&) {}

    T* allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if (bytes < LargePage)
            return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        void* memory = std::aligned_alloc(LargePage, rounded);
        if (memory == nullptr)
            throw std::bad_alloc();
        ::madvise(memory, rounded, MADV_HUGEPAGE);   // only advice: fine where refused
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count)
    {
        if (count * sizeof(T) < LargePage)
            ::operator delete(memory);
        else
            std::free(memory);
    }
    template <class U>
    bool operator==(const CLargePageAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const CLargePageAllocator<U>&) const { return false; }
};
