#pragma once
#include <map>
#include <string>
#include <vector>

#include "EntrySource.h"

// The client's files for a test, by archive name, as the readers ask for them.
class CEntryMap : public CEntrySource {
public:
    std::map<std::string, std::string> files;
    int reads = 0;

    CEntrySource& Reader() { return *this; }

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override
    {
        ++reads;
        const auto found = files.find(name);
        if (found == files.end() || found->second.size() > maxSize)
            return TResult<Bytes_t>::Fail("no " + name);
        return TResult<Bytes_t>::Ok(Bytes_t(found->second.begin(), found->second.end()));
    }
    bool Exists(const std::string& name) override { return files.count(name) != 0; }
    std::string Label() const override { return "test files"; }
};
