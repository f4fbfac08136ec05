#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "EntrySource.h"

class CArchiveSet;

// The entries of a data folder's merged view (CArchiveSet): each name from
// the last archive in load order that holds it, and from none when that one
// deletes it. Names compare as the archives hash them: without regard to
// case, "/" as "\". The set must outlive the source.
class CMergedEntrySource : public CEntrySource {
public:
    CMergedEntrySource(const CArchiveSet& set, std::string label);
    // Keeps the set alive as long as the source.
    CMergedEntrySource(std::shared_ptr<const CArchiveSet> set, std::string label);

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override;
    bool Exists(const std::string& name) override;
    std::string Label() const override { return label; }

private:
    std::shared_ptr<const CArchiveSet> owned;
    const CArchiveSet& set;
    std::string label;
};
