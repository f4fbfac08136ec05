#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveReceiver.h"
#include "TFileData.h"

// The entries of one scan, held compactly (the names in one buffer, the
// numbers in a flat array) and sorted once, so the window's tree can make
// its items when a folder is opened and a filter is a pass over the names
// instead of a new scan of the archives.
class CEntryIndex : public CArchiveReceiver {
public:
    // A scan reports into it; a set stop flag makes it ignore the rest.
    void OnArchScanItem(const MPQData::TFileData& record, int ordinal) override;
    void StopWhen(const std::atomic<bool>* flag) { stop = flag; }
    // Entries taken so far; safe to read from another thread during a scan.
    size_t Count() const { return count.load(std::memory_order_relaxed); }

    // Room for about count entries whose names take about nameBytes.
    void Reserve(size_t count, size_t nameBytes);
    void Add(const MPQData::TFileData& record);
    // Orders the entries by folder (without regard to ASCII case when fold:
    // a data folder's merged names), and within a folder as scanned, so
    // every folder's entries, its subfolders' included, are next to each
    // other, and a folder's own entries come before its subfolders'.
    void Sort(bool fold);
    bool Folded() const { return folded; }

    size_t Size() const { return entries.size(); }
    // The k-th entry in sorted order.
    std::string_view Name(size_t k) const;
    MPQData::TFileData Record(size_t k) const;
    uint32_t Archive(size_t k) const { return entries[order[k]].archive; }
    // Places in sorted order of the entries whose names match the mask (the
    // same matching as a scan's).
    std::vector<uint32_t> Matching(const std::string& mask) const;

private:
    struct Entry_t {
        uint32_t name = 0;     // offset in names
        uint32_t length = 0;
        uint32_t locale = 0;
        uint32_t size = 0;
        uint32_t flags = 0;
        uint32_t blockIndex = 0;
        uint32_t compressedSize = 0;
        uint32_t offset = 0;
        uint32_t archive = 0;
    };
    std::string names;   // each followed by a NUL
    std::vector<Entry_t> entries;
    std::vector<uint32_t> order;   // sorted place -> entry
    bool folded = false;
    const std::atomic<bool>* stop = nullptr;
    std::atomic<size_t> count{0};
};
