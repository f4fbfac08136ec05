#include "ArchiveEntries.h"
#include "MpqCrypt.h"
#include "NameMask.h"

#include <cstring>

// The library's header declares its archive structure (TMPQArchive): its
// hash table, its file table of blocks and the names the list file gave.
// Its own search walks the same tables but names every entry the list file
// does not by reading and decompressing it; here those are left out.
namespace {

const TMPQArchive* Archive(HANDLE handle)
{
    return static_cast<const TMPQArchive*>(handle);
}

ArchiveEntry_t Record(const TMPQArchive* ha, const TMPQHash* hash, uint32_t block)
{
    const TFileEntry& file = ha->pFileTable[block];
    ArchiveEntry_t entry;
    if (file.szFileName != nullptr)
        entry.name = file.szFileName;
    entry.blockIndex = block;
    entry.flags = file.dwFlags;
    entry.fileSize = file.dwFileSize;
    entry.storedSize = file.dwCmpSize;
    entry.position = file.ByteOffset;
    if (hash != nullptr) {
        entry.hashIndex = static_cast<uint32_t>(hash - ha->pHashTable);
        entry.locale = hash->lcLocale;
        entry.platform = hash->Platform;
        entry.nameHashA = hash->dwName1;
        entry.nameHashB = hash->dwName2;
    } else {
        entry.hashIndex = HASH_ENTRY_FREE;
        if (file.szFileName != nullptr) {
            entry.nameHashA = MpqCrypt::HashName(entry.name.data(), entry.name.size(), MpqCrypt::HashNameA);
            entry.nameHashB = MpqCrypt::HashName(entry.name.data(), entry.name.size(), MpqCrypt::HashNameB);
        }
    }
    return entry;
}

} // namespace

void CArchiveEntries::Visit(const char* mask, const Visitor& visit) const
{
    Walk(mask, false, visit);
}

void CArchiveEntries::VisitEvery(const Visitor& visit) const
{
    Walk("*", true, visit);
}

void CArchiveEntries::Walk(const char* mask, bool unnamed, const Visitor& visit) const
{
    const TMPQArchive* ha = Archive(archive);
    if (ha == nullptr || ha->pFileTable == nullptr)
        return;
    const uint32_t blocks = ha->dwFileTableSize;
    auto report = [&](const TMPQHash* hash, uint32_t block) {
        const TFileEntry& file = ha->pFileTable[block];
        if ((file.dwFlags & MPQ_FILE_EXISTS) == 0)
            return;
        if (file.szFileName == nullptr) {
            if (unnamed && hash != nullptr)
                visit(Record(ha, hash, block));
            return;
        }
        if (CNameMask::Matches(file.szFileName, mask))
            visit(Record(ha, hash, block));
    };
    if (ha->pHashTable == nullptr) {
        // Archives with no hash table are searched by their blocks.
        for (uint32_t block = 0; block < blocks; ++block)
            report(nullptr, block);
        return;
    }
    const TMPQHash* end = ha->pHashTable + ha->pHeader->dwHashTableSize;
    for (const TMPQHash* hash = ha->pHashTable; hash < end; ++hash) {
        const uint32_t block = MPQ_BLOCK_INDEX(hash);
        if (block < blocks)
            report(hash, block);
    }
}

size_t CArchiveEntries::BlockCount() const
{
    const TMPQArchive* ha = Archive(archive);
    return ha != nullptr ? ha->dwFileTableSize : 0;
}

std::vector<ArchiveEntry_t> CArchiveEntries::Find(const std::string& name) const
{
    std::vector<ArchiveEntry_t> found;
    const TMPQArchive* ha = Archive(archive);
    if (ha == nullptr || ha->pHashTable == nullptr || ha->pHeader->dwHashTableSize == 0)
        return found;
    // As the library probes: from the name's slot on, until a slot that was
    // never used or the whole table was seen.
    const uint32_t mask = ha->pHeader->dwHashTableSize - 1;
    const uint32_t start = MpqCrypt::HashName(name, MpqCrypt::HashSlot) & mask;
    const uint32_t nameA = MpqCrypt::HashName(name, MpqCrypt::HashNameA);
    const uint32_t nameB = MpqCrypt::HashName(name, MpqCrypt::HashNameB);
    uint32_t index = start;
    do {
        const TMPQHash* hash = ha->pHashTable + index;
        if (hash->dwName1 == nameA && hash->dwName2 == nameB && MPQ_BLOCK_INDEX(hash) < ha->dwFileTableSize)
            found.push_back(Record(ha, hash, MPQ_BLOCK_INDEX(hash)));
        else if (hash->dwBlockIndex == HASH_ENTRY_FREE)
            break;
        index = (index + 1) & mask;
    } while (index != start);
    return found;
}
