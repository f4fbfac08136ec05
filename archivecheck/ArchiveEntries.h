#pragma once
#include <StormLib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One entry of an archive's hash table with its block, as the archive
// library holds them.
struct ArchiveEntry_t {
    std::string_view name;      // from the list file; empty when none names it
    uint32_t hashIndex = 0;
    uint32_t blockIndex = 0;
    uint32_t locale = 0;
    uint32_t platform = 0;
    uint32_t flags = 0;         // as the library heeds them (MPQ_FILE_DELETE_MARKER included)
    uint32_t fileSize = 0;
    uint32_t storedSize = 0;
    uint64_t position = 0;      // of its data, from the archive header
    // The two name checks the archive stores for the name: names that agree
    // in both are one name to the archive (case and "/" against "\" aside).
    uint32_t nameHashA = 0;
    uint32_t nameHashB = 0;
};

// The entries of one open archive, read from the tables the library built
// when it opened the archive and the names it took from the list file:
// nothing is decompressed, no entry's data is read. Valid while the
// archive stays open.
class CArchiveEntries {
public:
    explicit CArchiveEntries(HANDLE archive) : archive(archive) {}

    using Visitor = std::function<void(const ArchiveEntry_t&)>;

    // The named entries whose name matches mask (CNameMask), in the order of
    // the library's own search: by hash table slot, once per slot (a name
    // stored in several locales once per locale), entries of blocks that do
    // not exist and entries no list file names left out.
    void Visit(const char* mask, const Visitor& visit) const;
    // Every entry of an existing block, in the same order, whether a list
    // file names it or not (the name is then empty): what the archive holds
    // for names no list gives.
    void VisitEvery(const Visitor& visit) const;

    // Every slot of the hash table that holds name, in the order the
    // library's lookup meets them (every locale, and deletion markers).
    std::vector<ArchiveEntry_t> Find(const std::string& name) const;

    // The blocks of the archive: about as many entries as it lists.
    size_t BlockCount() const;

private:
    void Walk(const char* mask, bool unnamed, const Visitor& visit) const;

    HANDLE archive;
};
