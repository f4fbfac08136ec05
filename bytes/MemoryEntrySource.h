#pragma once
#include <map>
#include <string>

#include "EntrySource.h"

// Entries held in memory by their exact names: tables and models made in
// code (tests, fuzzers, benchmarks) or bytes a caller has already read.
class CMemoryEntrySource : public CEntrySource {
public:
    std::map<std::string, Bytes_t> entries;
    int reads = 0;   // ReadAtMost calls, found or not

    void Add(const std::string& name, const std::string& bytes) { entries[name] = Bytes_t(bytes.begin(), bytes.end()); }

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override;
    bool Exists(const std::string& name) override { return entries.count(name) != 0; }
    std::string Label() const override { return "memory"; }
};
