#include "StringBlock.h"

#include <cstring>

CStringBlock::CStringBlock(std::string_view data, int64_t start) : data(data), start(start) {}

bool CStringBlock::IsStringStart(uint32_t offset, int64_t blockSize) const
{
    const int64_t size = static_cast<int64_t>(data.size());
    if (start < 0 || offset >= blockSize || start + offset >= size)
        return false;
    return offset == 0 || data[static_cast<size_t>(start + offset - 1)] == '\0';
}

bool CStringBlock::Get(uint32_t offset, std::string_view& text)
{
    const int64_t size = static_cast<int64_t>(data.size());
    const int64_t begin = start + static_cast<int64_t>(offset);
    if (start < 0 || begin >= size)
        return false;

    int64_t nul = -1;
    auto next = runs.upper_bound(begin);
    if (next != runs.begin()) {
        auto previous = std::prev(next);
        if (begin < previous->second.first)
            nul = previous->second.second;   // inside a run searched before
        else
            previous = runs.end();
        if (nul == -1 && previous != runs.end())
            return false;   // a run that reached the end of the file without a NUL
    }
    if (nul == -1) {
        // Search up to the next known run; if it is not found there, the
        // next run's NUL ends this string too.
        const int64_t stop = next == runs.end() ? size : next->first;
        const void* found = std::memchr(data.data() + begin, 0, static_cast<size_t>(stop - begin));
        if (found != nullptr)
            nul = static_cast<const char*>(found) - data.data();
        else if (next != runs.end())
            nul = next->second.second;
        runs[begin] = {nul >= 0 && nul < stop ? nul + 1 : stop, nul};
        if (nul < 0)
            return false;
    }
    text = data.substr(static_cast<size_t>(begin), static_cast<size_t>(nul - begin));
    return true;
}
