#include "MemoryEntrySource.h"

TResult<CEntrySource::Bytes_t> CMemoryEntrySource::ReadAtMost(const std::string& name, uint64_t maxSize)
{
    ++reads;
    const auto found = entries.find(name);
    if (found == entries.end())
        return TResult<Bytes_t>::Fail("no " + name);
    if (found->second.size() > maxSize)
        return TResult<Bytes_t>::Fail(name + " is larger than " + std::to_string(maxSize) + " bytes");
    return TResult<Bytes_t>::Ok(found->second);
}
