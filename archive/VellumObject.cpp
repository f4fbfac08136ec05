#include "VellumObject.h"

#include "ArchiveEntrySource.h"
#include "MergedEntrySource.h"
#include "ArchScanAdapter.h"
#include "FileReadAdapter.h"
#include "ArchiveSet.h"
#include "CheckedArchive.h"
#include "EntryReader.h"
#include "NameMask.h"

#include <StormLib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's search reports names in a buffer of MAX_PATH characters.
const size_t ReportedNameLength = MAX_PATH - 1;

// Opens an entry by name once its data passed the entry checks.
bool OpenEntry(CCheckedArchive& archive, const std::string& name, HANDLE& file)
{
    return archive.OpenEntry(name, file) == CCheckedArchive::Entry::Opened;
}

// Why an entry did not open, in the words the entry sources use.
std::string OpenFailure(CCheckedArchive::Entry verdict, const std::string& name, const std::string& label)
{
    return verdict == CCheckedArchive::Entry::Missing ? name + ": not in " + label
                                                      : name + ": its data in " + label + " is damaged";
}

// The size the archive declares for an entry; false, with why, when it has none.
bool EntrySize(CCheckedArchive& archive, const std::string& name, const std::string& label, uint64_t& size,
               std::string& why)
{
    HANDLE file = nullptr;
    const CCheckedArchive::Entry verdict = archive.OpenEntry(name, file);
    if (verdict != CCheckedArchive::Entry::Opened) {
        why = OpenFailure(verdict, name, label);
        return false;
    }
    DWORD high = 0;
    const DWORD low = SFileGetFileSize(file, &high);
    SFileCloseFile(file);
    if (low == SFILE_INVALID_SIZE) {
        why = name + ": cannot be read from " + label;
        return false;
    }
    size = (uint64_t(high) << 32) | low;
    return true;
}

// Whether path may be replaced by another file: not when it is a file the
// user may not write. access() answers for the user the program runs as, and
// a file without any write bit counts as read-only also for root, who may
// write anything, so a file marked read-only is never replaced. replaced gets
// the file's state, or a mode of 0 when there is no file.
bool MayReplace(const std::string& path, struct stat& replaced)
{
    if (::lstat(path.c_str(), &replaced) != 0) {
        replaced = {};
        return true;
    }
    return (replaced.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Gives the finished file that replaces another the permission bits of the
// one it replaces (and its owner and group where the system allows), or
// those a new file would get; mkstemp made it private.
bool TakeOverMode(const std::string& path, const struct stat& replaced)
{
    if (replaced.st_mode == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::chmod(path.c_str(), 0666 & ~mask) == 0;
    }
    if (::chown(path.c_str(), replaced.st_uid, replaced.st_gid) != 0)
        (void)::chown(path.c_str(), static_cast<uid_t>(-1), replaced.st_gid);   // the group at least, if it is ours
    return ::chmod(path.c_str(), replaced.st_mode & 0777) == 0;
}

} // namespace

CVellumObject::CVellumObject() = default;

CVellumObject::~CVellumObject()
{
    Close();
}

bool CVellumObject::IsOpen() const
{
    return opened && ((archive != nullptr && archive->IsOpen()) || set != nullptr);
}

size_t CVellumObject::EntryCountHint() const
{
    if (!IsOpen())
        return 0;
    return set ? set->Entries().size() : archive->Entries().BlockCount();
}

int CVellumObject::Open(const std::string& path)
{
    return Open(path, OpenOptions_t());
}

int CVellumObject::Open(const std::string& path, const OpenOptions_t& options)
{
    // The new view is opened beside the old one, which goes only once the
    // new one opened: a failed open leaves what was open as it was.
    openError.clear();
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        auto folder = std::make_shared<CArchiveSet>();
        if (!folder->Open(path, {options.locale, options.listFiles})) {
            openError = folder->Error();
            return -1;
        }
        Close();
        set = std::move(folder);
    } else {
        auto checked = std::make_unique<CCheckedArchive>();
        if (!checked->Open(path, true)) {
            openError = checked->Error();
            return -1;
        }
        for (const std::string& listFile : options.listFiles) {
            FILE* readable = std::fopen(listFile.c_str(), "rb");
            if (readable != nullptr)
                std::fclose(readable);
            if (readable == nullptr || SFileAddListFile(checked->Handle(), listFile.c_str()) != ERROR_SUCCESS) {
                openError = "cannot read list file " + listFile;
                return -1;
            }
        }
        Close();
        archive = std::move(checked);
    }
    archiveName = path;
    opened = true;
    return 0;
}

void CVellumObject::Close()
{
    archive.reset();
    set.reset();
    opened = false;
}

CCheckedArchive* CVellumObject::ArchiveFor(const std::string& name, std::string& key) const
{
    key = name;
    if (!IsOpen())
        return nullptr;
    if (!set)
        return archive.get();
    // The archive library looks names up with "/" apart from "\"; the
    // game's archives hash them as one.
    std::replace(key.begin(), key.end(), '/', '\\');
    const MergedEntry_t* winner = set->Find(name);
    return winner != nullptr ? &set->Checked(winner->archive) : nullptr;
}

std::string CVellumObject::LabelFor(const std::string& name) const
{
    if (set) {
        if (const MergedEntry_t* winner = set->Find(name))
            return set->Archive(winner->archive).label;
        return "the data folder";
    }
    return std::filesystem::path(archiveName).filename().string();
}

int CVellumObject::Failed(const std::string& why) const
{
    readError = why;
    return -1;
}

std::vector<std::string> CVellumObject::Locales(const std::string& dir)
{
    return CLoadOrder::Locales(dir);
}

std::vector<std::string> CVellumObject::ArchiveLabels() const
{
    std::vector<std::string> labels;
    for (size_t i = 0; set && i < set->ArchiveCount(); ++i)
        labels.push_back(set->Archive(i).label);
    return labels;
}

std::vector<std::string> CVellumObject::ArchivePaths() const
{
    std::vector<std::string> paths;
    for (size_t i = 0; set && i < set->ArchiveCount(); ++i)
        paths.push_back(set->Archive(i).path);
    return paths;
}

std::vector<CVellumObject::Holding_t> CVellumObject::Holders(const std::string& name) const
{
    std::vector<Holding_t> holdings;
    if (!IsOpen())
        return holdings;
    if (set) {
        for (const CArchiveSet::Holder_t& holder : set->Holders(name))
            holdings.push_back({set->Archive(holder.archive).label, holder.entry.fileSize, holder.entry.flags,
                                holder.Deleted()});
        return holdings;
    }
    const std::vector<ArchiveEntry_t> slots = archive->Entries().Find(name);
    const ArchiveEntry_t* chosen = slots.empty() ? nullptr : &slots.front();
    for (const ArchiveEntry_t& slot : slots)
        if (slot.locale == 0) {
            chosen = &slot;
            break;
        }
    if (chosen != nullptr)
        holdings.push_back({std::filesystem::path(archiveName).filename().string(), chosen->fileSize, chosen->flags,
                            (chosen->flags & MPQ_FILE_DELETE_MARKER) != 0});
    return holdings;
}

bool CVellumObject::Provenance(const std::string& name, std::string& from, std::vector<std::string>& overrides) const
{
    from.clear();
    overrides.clear();
    if (!IsOpen() || !set || set->Find(name) == nullptr)
        return false;
    const std::vector<CArchiveSet::Holder_t> holders = set->Holders(name);
    if (holders.empty())
        return false;
    from = set->Archive(holders.back().archive).label;
    for (size_t i = 0; i + 1 < holders.size(); ++i)
        overrides.push_back(set->Archive(holders[i].archive).label);
    return true;
}

// The named entries come from the tables the library built when the
// archive opened: no entry is read, so a damaged one cannot take the
// listing down.
int CVellumObject::ScanFiles(CArchScanAdapter* adapter, const std::string& mask)
{
    if (!IsOpen())
        return -1;
    if (set)
        return ScanFolder(adapter, mask);
    if (adapter)
        adapter->OnBegin(archiveName);

    int count = 0;
    std::string clipped;
    archive->Entries().Visit(mask.c_str(), [&](const ArchiveEntry_t& entry) {
        ++count;
        if (adapter) {
            // The library's names end in a NUL; only a name too long for its
            // search's buffer is cut.
            const char* name = entry.name.data();
            if (entry.name.size() > ReportedNameLength)
                name = clipped.assign(entry.name.data(), ReportedNameLength).c_str();
            // Positions are low 32 bits, relative to the archive header.
            adapter->OnItem(name, entry.locale, entry.fileSize, entry.flags, entry.blockIndex, entry.storedSize,
                            static_cast<uint32_t>(entry.position), count);
        }
    });
    if (count == 0)
        return -1;
    if (adapter)
        adapter->OnEnd(count);
    return 0;
}

namespace {

// An entry to sort: its name folded to lower case in a shared buffer, so
// the comparisons are plain byte compares.
struct SortKey_t {
    uint32_t folded;    // offset in the buffer
    uint32_t length;
    const MergedEntry_t* entry;
};

// By name without regard to case, then by bytes.
bool KeyLess(const char* buffer, const SortKey_t& a, const SortKey_t& b)
{
    const int order = std::memcmp(buffer + a.folded, buffer + b.folded, std::min(a.length, b.length));
    if (order != 0)
        return order < 0;
    if (a.length != b.length)
        return a.length < b.length;
    return a.entry->entry.name < b.entry->entry.name;
}

} // namespace

int CVellumObject::ScanFolder(CArchScanAdapter* adapter, const std::string& mask)
{
    if (adapter)
        adapter->OnBegin(archiveName);
    std::vector<SortKey_t> matched;
    matched.reserve(set->Entries().size());
    size_t bytes = 0;
    for (const MergedEntry_t& merged : set->Entries())
        bytes += merged.entry.name.size();
    std::unique_ptr<char[]> folded(new char[bytes + 1]);
    char* out = folded.get();
    const bool all = mask == "*";
    for (const MergedEntry_t& merged : set->Entries()) {
        const std::string_view name = merged.entry.name;
        if (!all && !CNameMask::Matches(name.data(), mask.c_str()))
            continue;
        matched.push_back({static_cast<uint32_t>(out - folded.get()), static_cast<uint32_t>(name.size()), &merged});
        for (char c : name)
            *out++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const char* buffer = folded.get();
    std::sort(matched.begin(), matched.end(),
              [buffer](const SortKey_t& a, const SortKey_t& b) { return KeyLess(buffer, a, b); });
    int count = 0;
    std::string clipped;
    for (const SortKey_t& key : matched) {
        const MergedEntry_t* merged = key.entry;
        ++count;
        if (!adapter)
            continue;
        const ArchiveEntry_t& entry = merged->entry;
        const char* name = merged->entry.name.data();
        if (merged->entry.name.size() > ReportedNameLength)
            name = clipped.assign(merged->entry.name.data(), ReportedNameLength).c_str();
        adapter->OnItem(name, entry.locale, entry.fileSize, entry.flags, entry.blockIndex, entry.storedSize,
                        static_cast<uint32_t>(entry.position), count, merged->archive);
    }
    if (count == 0)
        return -1;
    if (adapter)
        adapter->OnEnd(count);
    return 0;
}

int CVellumObject::ReadFile(CFileReadAdapter* adapter, const std::string& name)
{
    readError.clear();
    if (!IsOpen())
        return Failed("no archive is open");
    std::string key;
    CCheckedArchive* from = ArchiveFor(name, key);
    if (from == nullptr)
        return Failed(name + ": not in " + LabelFor(name));
    HANDLE file = nullptr;
    const CCheckedArchive::Entry verdict = from->OpenEntry(key, file);
    if (verdict != CCheckedArchive::Entry::Opened)
        return Failed(OpenFailure(verdict, name, LabelFor(name)));
    DWORD high = 0;
    const DWORD low = SFileGetFileSize(file, &high);
    const uint64_t size = (uint64_t(high) << 32) | low;
    if (adapter)
        adapter->OnBegin(name);
    unsigned char buffer[ReadChunkSize];
    uint64_t total = 0;
    for (;;) {
        DWORD read = 0;
        bool ok = SFileReadFile(file, buffer, ReadChunkSize, &read, nullptr);
        total += read;
        if (!ok || read == 0) {
            if (read > 0 && adapter)
                adapter->OnData(buffer, static_cast<int>(read));
            break;
        }
        if (adapter)
            adapter->OnData(buffer, static_cast<int>(read));
        if (read < static_cast<DWORD>(ReadChunkSize))
            break;
    }
    SFileCloseFile(file);
    if (adapter)
        adapter->OnEnd();
    // The library ends a damaged entry's data early as it ends a whole one;
    // only the size the archive declares tells them apart.
    if (low == SFILE_INVALID_SIZE || total != size)
        return Failed(name + ": its data in " + LabelFor(name) + " ends before its declared size");
    return 0;
}

int CVellumObject::ExtractFile(const std::string& name, const std::string& localPath)
{
    readError.clear();
    if (!IsOpen())
        return Failed("no archive is open");
    std::string key;
    CCheckedArchive* from = ArchiveFor(name, key);
    if (from == nullptr)
        return Failed(name + ": not in " + LabelFor(name));
    uint64_t size = 0;
    std::string why;
    if (!EntrySize(*from, key, LabelFor(name), size, why))
        return Failed(why);
    // The library reports success for a damaged entry whose data ends early:
    // only the whole entry counts as extracted, and what was written of a
    // failed one goes.
    SetLastError(ERROR_SUCCESS);
    const bool extracted = SFileExtractFile(from->Handle(), key.c_str(), localPath.c_str(), SFILE_OPEN_FROM_MPQ);
    const DWORD code = GetLastError();
    struct stat target;
    const bool plainFile = ::lstat(localPath.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    if (!plainFile) {
        // A device or the like: nothing to measure or remove. No file at
        // all: the target could not be made.
        if (extracted)
            return 0;
        return Failed("cannot write " + localPath +
                      (code != ERROR_SUCCESS ? ": " + std::string(std::strerror(static_cast<int>(code))) : ""));
    }
    if (extracted && static_cast<uint64_t>(target.st_size) == size)
        return 0;
    std::remove(localPath.c_str());
    return Failed(name + ": its data in " + LabelFor(name) + " ends before its declared size");
}

int CVellumObject::ExtractFileReplacing(const std::string& name, const std::string& localPath)
{
    readError.clear();
    if (!IsOpen())
        return Failed("no archive is open");
    // A target that exists and is not a plain file (a device, a pipe,
    // /dev/stdout) is written through a stream of our own: renaming over it
    // would replace it, and the archive library removes its target when an
    // extraction fails.
    struct stat info;
    if (::lstat(localPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return CopyEntry(name, localPath);
    std::string pattern = localPath + ".partXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    struct stat replaced;
    if (!MayReplace(localPath, replaced))
        return Failed("cannot replace " + localPath + ": the file is read-only");
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return Failed("cannot write " + localPath + ": " + std::strerror(errno));
    ::close(fd);
    const std::string temporary(buffer.data());
    if (ExtractFile(name, temporary) != 0) {
        std::remove(temporary.c_str());
        return -1;   // ExtractFile said why
    }
    if (!TakeOverMode(temporary, replaced) || std::rename(temporary.c_str(), localPath.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        return Failed("cannot write " + localPath + ": " + why);
    }
    return 0;
}

int CVellumObject::CopyEntry(const std::string& name, const std::string& localPath)
{
    std::string key;
    CCheckedArchive* from = ArchiveFor(name, key);
    HANDLE file = nullptr;
    if (from == nullptr)
        return Failed(name + ": not in " + LabelFor(name));
    const CCheckedArchive::Entry verdict = from->OpenEntry(key, file);
    if (verdict != CCheckedArchive::Entry::Opened)
        return Failed(OpenFailure(verdict, name, LabelFor(name)));
    FILE* out = std::fopen(localPath.c_str(), "wb");
    const bool made = out != nullptr;
    int result = made ? 0 : -1;
    std::vector<unsigned char> buffer(1 << 16);
    DWORD high = 0;
    DWORD left = SFileGetFileSize(file, &high);
    if (left == SFILE_INVALID_SIZE || high != 0)
        result = -1;
    while (result == 0 && left > 0) {
        DWORD read = 0;
        const DWORD wanted = std::min<DWORD>(left, static_cast<DWORD>(buffer.size()));
        if (!SFileReadFile(file, buffer.data(), wanted, &read, nullptr) || read != wanted ||
            std::fwrite(buffer.data(), 1, read, out) != read)
            result = -1;
        left -= read;
    }
    if (out && std::fclose(out) != 0)
        result = -1;
    SFileCloseFile(file);
    if (result != 0)
        return Failed(made ? name + ": cannot be copied from " + LabelFor(name) + " to " + localPath
                          : "cannot write " + localPath);
    return result;
}

std::unique_ptr<CEntryReader> CVellumObject::OpenReader(const std::string& name) const
{
    std::string key;
    CCheckedArchive* from = ArchiveFor(name, key);
    HANDLE file = nullptr;
    if (from == nullptr || !OpenEntry(*from, key, file))
        return nullptr;
    return std::make_unique<CEntryReader>(file);
}

int CVellumObject::ReadWhole(const std::string& name, std::vector<unsigned char>& out, uint32_t maxSize) const
{
    out.clear();
    readError.clear();
    if (!IsOpen())
        return Failed("no archive is open");
    std::string key;
    CCheckedArchive* from = ArchiveFor(name, key);
    if (from == nullptr)
        return Failed(name + ": not in " + LabelFor(name));
    HANDLE file = nullptr;
    const CCheckedArchive::Entry verdict = from->OpenEntry(key, file);
    if (verdict != CCheckedArchive::Entry::Opened)
        return Failed(OpenFailure(verdict, name, LabelFor(name)));
    DWORD high = 0;
    DWORD size = SFileGetFileSize(file, &high);
    int result = -1;
    if (size != SFILE_INVALID_SIZE && high == 0 && size <= maxSize) {
        // Memory is reserved for the declared size but filled only as data
        // arrives, so a damaged entry that claims hundreds of megabytes
        // costs what it holds.
        const DWORD step = 1u << 20;
        bool ok = true;
        try {
            out.reserve(size);
            while (ok && out.size() < size) {
                const DWORD done = static_cast<DWORD>(out.size());
                const DWORD want = std::min(step, size - done);
                out.resize(done + want);
                DWORD read = 0;
                ok = SFileReadFile(file, out.data() + done, want, &read, nullptr) && read == want;
            }
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (ok)
            result = 0;
        else
            std::vector<unsigned char>().swap(out);
    }
    SFileCloseFile(file);
    if (result != 0)
        return Failed(size != SFILE_INVALID_SIZE && high == 0 && size > maxSize
                          ? name + ": too large in " + LabelFor(name)
                          : name + ": its data in " + LabelFor(name) + " ends before its declared size");
    return result;
}

std::shared_ptr<CEntrySource> CVellumObject::EntrySource() const
{
    if (!IsOpen())
        return nullptr;
    if (set)
        return std::make_shared<CMergedEntrySource>(std::shared_ptr<const CArchiveSet>(set), archiveName);
    return std::make_shared<CArchiveEntrySource>(archiveName);
}
