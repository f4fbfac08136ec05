#include "ArchiveSet.h"
#include "CheckedArchive.h"
#include "MpqCrypt.h"

#include <StormLib.h>

#include <algorithm>
#include <cstdio>

namespace {

// At most two slots in three filled.
size_t TableSize(size_t entries)
{
    size_t size = 16;
    while (size < entries + entries / 2)
        size <<= 1;
    return size;
}

// The record an archive's lookup would open among the slots of one name: the
// neutral locale's, else the first.
const ArchiveEntry_t* Preferred(const std::vector<ArchiveEntry_t>& slots)
{
    for (const ArchiveEntry_t& slot : slots)
        if (slot.locale == 0)
            return &slot;
    return slots.empty() ? nullptr : &slots.front();
}

bool IsReadable(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

bool CArchiveSet::Holder_t::Deleted() const
{
    return (entry.flags & MPQ_FILE_DELETE_MARKER) != 0;
}

CArchiveSet::CArchiveSet() = default;

CArchiveSet::~CArchiveSet()
{
    Close();
}

void CArchiveSet::Close()
{
    visible.clear();
    slots.clear();
    looked.clear();
    archives.clear();
    order.clear();
}

bool CArchiveSet::Open(const std::string& dir, const Options_t& options)
{
    Close();
    error.clear();
    for (const std::string& listFile : options.listFiles) {
        if (!IsReadable(listFile)) {
            error = "cannot read list file " + listFile;
            return false;
        }
    }
    std::vector<LoadOrderArchive_t> found;
    if (!CLoadOrder::Find(dir, options.locale, found, error))
        return false;
    return OpenArchives(std::move(found), options);
}

bool CArchiveSet::OpenArchives(std::vector<LoadOrderArchive_t> archivesInOrder, const Options_t& options)
{
    Close();
    error.clear();
    order = std::move(archivesInOrder);
    for (const LoadOrderArchive_t& place : order) {
        auto archive = std::make_unique<CCheckedArchive>();
        if (!archive->Open(place.path, true)) {
            error = "cannot open archive " + place.label + ": " + archive->Error();
            Close();
            return false;
        }
        for (const std::string& listFile : options.listFiles) {
            if (SFileAddListFile(archive->Handle(), listFile.c_str()) != ERROR_SUCCESS) {
                error = "cannot read list file " + listFile;
                Close();
                return false;
            }
        }
        archives.push_back(std::move(archive));
    }
    Merge();
    return true;
}

// One pass over every archive in load order, each name placed once by its
// two name checks; then the deleted names go and the index is made anew over
// what is left.
void CArchiveSet::Merge()
{
    size_t blocks = 0;
    for (const auto& archive : archives)
        blocks += archive->Entries().BlockCount();
    std::vector<MergedEntry_t> all;
    all.reserve(blocks);
    slots.assign(TableSize(blocks), {0, 0});
    size_t mask = slots.size() - 1;
    // Hash slots may outnumber blocks (several locales, or a damaged
    // archive pointing many slots at one block): the table then grows.
    const auto grow = [&] {
        std::vector<std::pair<uint64_t, uint32_t>> old(slots.size() * 2, {0, 0});
        old.swap(slots);
        mask = slots.size() - 1;
        for (const auto& slot : old) {
            if (slot.second == 0)
                continue;
            size_t i = Slot(slot.first, mask);
            while (slots[i].second != 0)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
    };

    for (uint32_t index = 0; index < archives.size(); ++index) {
        archives[index]->Entries().VisitEvery([&](const ArchiveEntry_t& entry) {
            const uint64_t key = Key(entry.nameHashA, entry.nameHashB);
            if ((all.size() + 1) * 3 > slots.size() * 2)
                grow();
            size_t i = Slot(key, mask);
            while (slots[i].second != 0 && slots[i].first != key)
                i = (i + 1) & mask;
            if (slots[i].second == 0) {
                slots[i] = {key, static_cast<uint32_t>(all.size() + 1)};
                all.push_back({entry, index, 0});
                return;
            }
            MergedEntry_t& merged = all[slots[i].second - 1];
            if (merged.archive != index)
                ++merged.overridden;
            else if (entry.locale != 0)
                return;   // another locale of a name this archive gave already
            // An entry no list names still replaces the earlier version,
            // under the name an earlier list gave it.
            const std::string_view name = merged.entry.name;
            merged.archive = index;
            merged.entry = entry;
            if (merged.entry.name.empty())
                merged.entry.name = name;
        });
    }

    // The deleted names leave in place; the index is made anew in the same
    // table, which is large enough for what is left.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const MergedEntry_t& merged) {
                                 return (merged.entry.flags & MPQ_FILE_DELETE_MARKER) != 0 ||
                                        merged.entry.name.empty();
                             }),
              all.end());
    visible = std::move(all);
    std::fill(slots.begin(), slots.end(), std::pair<uint64_t, uint32_t>(0, 0));
    const size_t visibleMask = slots.size() - 1;
    for (uint32_t place = 0; place < visible.size(); ++place) {
        const uint64_t key = Key(visible[place].entry.nameHashA, visible[place].entry.nameHashB);
        size_t i = Slot(key, visibleMask);
        while (slots[i].second != 0)
            i = (i + 1) & visibleMask;
        slots[i] = {key, place + 1};
    }
}

const MergedEntry_t* CArchiveSet::Find(const std::string& name) const
{
    if (slots.empty())
        return nullptr;
    const uint64_t key = Key(MpqCrypt::HashName(name, MpqCrypt::HashNameA), MpqCrypt::HashName(name, MpqCrypt::HashNameB));
    const size_t mask = slots.size() - 1;
    for (size_t i = Slot(key, mask); slots[i].second != 0;
         i = (i + 1) & mask) {
        if (slots[i].first == key)
            return &visible[slots[i].second - 1];
    }
    // A name no list file gives: the archives' tables still know it.
    const std::vector<Holder_t> holders = Holders(name);
    if (holders.empty() || holders.back().Deleted())
        return nullptr;
    looked.assign(1, MergedEntry_t());
    looked[0].archive = holders.back().archive;
    looked[0].overridden = static_cast<uint32_t>(holders.size() - 1);
    looked[0].entry = holders.back().entry;
    return &looked[0];
}

std::vector<CArchiveSet::Holder_t> CArchiveSet::Holders(const std::string& name) const
{
    std::vector<Holder_t> holders;
    for (uint32_t index = 0; index < archives.size(); ++index) {
        const std::vector<ArchiveEntry_t> found = archives[index]->Entries().Find(name);
        if (const ArchiveEntry_t* entry = Preferred(found))
            holders.push_back({index, *entry});
    }
    return holders;
}
