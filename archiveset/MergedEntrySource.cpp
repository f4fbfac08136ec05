#include "MergedEntrySource.h"

#include "ArchiveEntrySource.h"
#include "ArchiveSet.h"

#include <algorithm>

namespace {

// The archive library's own lookup takes only "\" between parts.
std::string Backslashed(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

} // namespace

CMergedEntrySource::CMergedEntrySource(const CArchiveSet& set, std::string label) : set(set), label(std::move(label))
{
}

CMergedEntrySource::CMergedEntrySource(std::shared_ptr<const CArchiveSet> set, std::string label)
    : owned(std::move(set)), set(*owned), label(std::move(label))
{
}

bool CMergedEntrySource::Exists(const std::string& name)
{
    return set.Find(Backslashed(name)) != nullptr;
}

TResult<CEntrySource::Bytes_t> CMergedEntrySource::ReadAtMost(const std::string& name, uint64_t maxSize)
{
    const std::string key = Backslashed(name);
    const MergedEntry_t* found = set.Find(key);
    if (found == nullptr)
        return TResult<Bytes_t>::Fail(name + ": not in " + label);
    return CArchiveEntrySource::ReadEntry(set.Checked(found->archive), key, maxSize,
                                          label + "/" + set.Archive(found->archive).label);
}
