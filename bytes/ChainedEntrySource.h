#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EntrySource.h"

// Several sources asked in turn: an entry comes from the first that holds
// it. So a model's archive comes first and the client's data folder after
// it, for the tables a single archive rarely holds. Null sources are left out.
class CChainedEntrySource : public CEntrySource {
public:
    explicit CChainedEntrySource(std::vector<std::shared_ptr<CEntrySource>> sources);

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override;
    bool Exists(const std::string& name) override;
    // The sources' labels, " or " between them.
    std::string Label() const override;

private:
    std::vector<std::shared_ptr<CEntrySource>> sources;
};
