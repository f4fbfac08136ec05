#pragma once
#include <string>

#include "EntrySource.h"

// Entries as files below a folder on disk: "Creature\Bear\Bear.m2" is
// <folder>/Creature/Bear/Bear.m2. Each part of a name is matched without
// regard to case where the exact spelling is missing, as archives match
// names. A name that would leave the folder (an absolute name, a ".." part)
// is refused; nothing is ever written.
class CFolderEntrySource : public CEntrySource {
public:
    explicit CFolderEntrySource(std::string folder);

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override;
    bool Exists(const std::string& name) override;
    std::string Label() const override { return folder; }

private:
    // The local path of name, or empty when there is none.
    std::string Locate(const std::string& name) const;

    std::string folder;
};
