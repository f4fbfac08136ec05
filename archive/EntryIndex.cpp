#include "EntryIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "NameMask.h"

namespace {

unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

void CEntryIndex::OnArchScanItem(const MPQData::TFileData& record, int)
{
    if (stop != nullptr && stop->load(std::memory_order_relaxed))
        return;
    Add(record);
}

void CEntryIndex::Add(const MPQData::TFileData& record)
{
    Entry_t entry;
    entry.name = static_cast<uint32_t>(names.size());
    entry.length = static_cast<uint32_t>(record.name.size());
    entry.locale = record.locale;
    entry.size = record.size;
    entry.flags = record.flags;
    entry.blockIndex = record.blockIndex;
    entry.compressedSize = record.compressedSize;
    entry.offset = record.offset;
    entry.archive = record.archive;
    names += record.name;
    entries.push_back(entry);
    order.push_back(static_cast<uint32_t>(order.size()));
    count.store(entries.size(), std::memory_order_relaxed);
}

void CEntryIndex::Sort(bool fold)
{
    folded = fold;
    const char* base = names.data();
    // An entry's folder: its name up to the last "\", empty for none.
    const auto folderOf = [&](uint32_t e) {
        const std::string_view name(base + entries[e].name, entries[e].length);
        const size_t slash = name.rfind('\\');
        return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    };
    // "\" orders before every other byte, so a folder's own entries and
    // those of its subfolders stay together.
    const auto byte = [fold](char c) -> unsigned char {
        const unsigned char u = static_cast<unsigned char>(c);
        return u == '\\' ? 1 : fold ? Lower(u) : u;
    };
    const auto less = [&](uint32_t a, uint32_t b) {
        const std::string_view x = folderOf(a), y = folderOf(b);
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i) {
            const unsigned char p = byte(x[i]), q = byte(y[i]);
            if (p != q)
                return p < q;
        }
        if (x.size() != y.size())
            return x.size() < y.size();
        return a < b;   // in a folder, the scan's order
    };
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    // The first eight bytes of the folder as a number settle most comparisons.
    struct Keyed_t {
        uint64_t key;
        uint32_t entry;
    };
    std::vector<Keyed_t> keyed(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string_view folder = folderOf(order[i]);
        uint64_t key = 0;
        for (size_t k = 0; k < 8; ++k)
            key = (key << 8) | (k < folder.size() ? byte(folder[k]) : 0);
        keyed[i] = {key, order[i]};
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed_t& a, const Keyed_t& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return less(a.entry, b.entry);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].entry;
}

std::string_view CEntryIndex::Name(size_t k) const
{
    const Entry_t& entry = entries[order[k]];
    return std::string_view(names.data() + entry.name, entry.length);
}

MPQData::TFileData CEntryIndex::Record(size_t k) const
{
    const Entry_t& entry = entries[order[k]];
    MPQData::TFileData record;
    record.name.assign(names.data() + entry.name, entry.length);
    record.offset = entry.offset;
    record.locale = entry.locale;
    record.size = entry.size;
    record.flags = entry.flags;
    record.blockIndex = entry.blockIndex;
    record.compressedSize = entry.compressedSize;
    record.archive = entry.archive;
    return record;
}

std::vector<uint32_t> CEntryIndex::Matching(const std::string& mask) const
{
    std::vector<uint32_t> places;
    if (mask == "*") {
        places.resize(order.size());
        std::iota(places.begin(), places.end(), 0u);
        return places;
    }
    std::string name;
    for (size_t k = 0; k < order.size(); ++k) {
        const std::string_view view = Name(k);
        name.assign(view.data(), view.size());   // the matcher reads up to a NUL
        if (CNameMask::Matches(name.c_str(), mask.c_str()))
            places.push_back(static_cast<uint32_t>(k));
    }
    return places;
}
