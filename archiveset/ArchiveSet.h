#pragma once
#include "ArchiveEntries.h"
#include "LoadOrder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCheckedArchive;

// The entry of a merged view: the version of a name that the last archive in
// load order holding it gives.
struct MergedEntry_t {
    ArchiveEntry_t entry;       // the winning archive's record (its name as that archive's list gives it)
    uint32_t archive = 0;       // the winning archive's place in load order
    uint32_t overridden = 0;    // how many earlier archives hold the name too
};

// Every archive of a game client's data folder, opened read-only in load
// order (CLoadOrder), and the merged view over them: a later archive's entry
// replaces an earlier one's of the same name, names comparing as the
// archives hash them (without regard to case, "/" as "\"), and a deletion
// marker hides the name. The names come from each archive's own list file
// and from outside list files.
class CArchiveSet {
public:
    struct Options_t {
        std::string locale;                     // the locale folder; empty: the first
        std::vector<std::string> listFiles;     // outside list files naming entries
    };

    CArchiveSet();
    ~CArchiveSet();
    CArchiveSet(const CArchiveSet&) = delete;
    CArchiveSet& operator=(const CArchiveSet&) = delete;

    // Opens the archives of dir and merges their entries. False with a
    // reason in Error() when the folder, an archive or a list file cannot be
    // read; nothing stays open then.
    bool Open(const std::string& dir, const Options_t& options);
    // As Open, over archives given in load order (lowest priority first)
    // instead of a folder's; the locale of options plays no part.
    bool OpenArchives(std::vector<LoadOrderArchive_t> archivesInOrder, const Options_t& options);
    const std::string& Error() const { return error; }
    void Close();

    size_t ArchiveCount() const { return archives.size(); }
    const LoadOrderArchive_t& Archive(size_t index) const { return order[index]; }
    CCheckedArchive& Checked(size_t index) const { return *archives[index]; }

    // The names that the merged view shows, in the order they first appeared
    // in load order; deleted names are left out.
    const std::vector<MergedEntry_t>& Entries() const { return visible; }

    // The winning version of name, or nullptr when no archive holds it or
    // the last one holding it deletes it. Names no list file gives are
    // looked up in the archives' tables; the record of such a name stays
    // valid until the next Find.
    const MergedEntry_t* Find(const std::string& name) const;

    // One archive that holds a name, and its record there.
    struct Holder_t {
        uint32_t archive = 0;
        ArchiveEntry_t entry;
        bool Deleted() const;
    };
    // Every archive that holds name, in load order (one record per archive:
    // the neutral locale's where it has several).
    std::vector<Holder_t> Holders(const std::string& name) const;

private:
    void Merge();
    static uint64_t Key(uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; }
    static size_t Slot(uint64_t key, size_t mask) { return (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull >> 20 & mask; }

    std::vector<LoadOrderArchive_t> order;
    std::vector<std::unique_ptr<CCheckedArchive>> archives;
    std::vector<MergedEntry_t> visible;
    // Name key to place in visible (the index's slots: key, place + 1).
    std::vector<std::pair<uint64_t, uint32_t>> slots;
    mutable std::vector<MergedEntry_t> looked;   // the last lookup of an unlisted name
    std::string error;
};
