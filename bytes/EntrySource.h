#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Result.h"

// Hands out entries' bytes by name: one archive, a data folder's merged
// view, or a plain folder on disk. Names are archive entry names as the
// formats store them (UTF-8 or plain bytes, "\" or "/" between parts); each
// source matches them as its own storage does. The format readers take
// bytes from here and never open an archive themselves.
class CEntrySource {
public:
    using Bytes_t = std::vector<unsigned char>;

    virtual ~CEntrySource() = default;

    // Entries larger than this are refused unless a reader asks for more.
    static constexpr uint64_t DefaultMaxSize = 256ull << 20;

    // The entry's whole bytes, or why they cannot be had.
    TResult<Bytes_t> Read(const std::string& name) { return ReadAtMost(name, DefaultMaxSize); }
    // As Read; an entry larger than maxSize is refused before anything is
    // allocated for it.
    virtual TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) = 0;
    // Whether Read would find the entry (its data is not checked).
    virtual bool Exists(const std::string& name) = 0;
    // What the source is, for messages: the archive's or folder's path.
    virtual std::string Label() const = 0;
};
