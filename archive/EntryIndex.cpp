#include "EntryIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "NameMask.h"

namespace {

unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The numbers of a record, between the scan's record and the index's entry.
template <class From, class To>
void CopyNumbers(const From& from, To& to)
{
    to.locale = from.locale;
    to.size = from.size;
    to.flags = from.flags;
    to.blockIndex = from.blockIndex;
    to.compressedSize = from.compressedSize;
    to.offset = from.offset;
    to.archive = from.archive;
}

} // namespace

void CEntryIndex::OnArchScanItem(const MPQData::TFileData& record, int)
{
    if (stop != nullptr && stop->load(std::memory_order_relaxed))
        return;
    Add(record);
}

void CEntryIndex::Reserve(size_t count, size_t nameBytes)
{
    entries.reserve(count);
    order.reserve(count);
    names.reserve(nameBytes);
}

void CEntryIndex::Add(const MPQData::TFileData& record)
{
    Entry_t entry;
    entry.name = static_cast<uint32_t>(names.size());
    entry.length = static_cast<uint32_t>(record.name.size());
    CopyNumbers(record, entry);
    names += record.name;
    names += '\0';   // so the mask matcher reads the name in place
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
    const auto same = [&](std::string_view x, std::string_view y) {
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (byte(x[i]) != byte(y[i]))
                return false;
        return true;
    };
    const auto hash = [&](std::string_view x) {
        uint64_t h = 0xcbf29ce484222325ull;   // FNV-1a over the ordering bytes
        for (char c : x)
            h = (h ^ byte(c)) * 0x100000001b3ull;
        return static_cast<size_t>(h);
    };
    // Entries are many, folders few: number the folders, sort those, then
    // place the entries by their folder's rank, keeping the scan's order
    // within a folder.
    std::unordered_map<std::string_view, uint32_t, decltype(hash), decltype(same)> numbers(1024, hash, same);
    std::vector<std::string_view> folders;
    std::vector<uint32_t> folderOfEntry(entries.size());
    for (uint32_t e = 0; e < entries.size(); ++e) {
        const std::string_view folder = folderOf(e);
        const auto found = numbers.emplace(folder, static_cast<uint32_t>(folders.size()));
        if (found.second)
            folders.push_back(folder);
        folderOfEntry[e] = found.first->second;
    }
    std::vector<uint32_t> byName(folders.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) {
        const std::string_view x = folders[a], y = folders[b];
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i) {
            const unsigned char p = byte(x[i]), q = byte(y[i]);
            if (p != q)
                return p < q;
        }
        return x.size() < y.size();
    });
    std::vector<uint32_t> rankOf(folders.size());
    for (uint32_t rank = 0; rank < byName.size(); ++rank)
        rankOf[byName[rank]] = rank;
    std::vector<uint32_t> first(folders.size() + 1, 0);
    for (uint32_t e = 0; e < entries.size(); ++e)
        ++first[rankOf[folderOfEntry[e]] + 1];
    for (size_t rank = 1; rank < first.size(); ++rank)
        first[rank] += first[rank - 1];
    for (uint32_t e = 0; e < entries.size(); ++e)
        order[first[rankOf[folderOfEntry[e]]]++] = e;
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
    CopyNumbers(entry, record);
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
    for (size_t k = 0; k < order.size(); ++k)
        if (CNameMask::Matches(names.data() + entries[order[k]].name, mask.c_str()))
            places.push_back(static_cast<uint32_t>(k));
    return places;
}
