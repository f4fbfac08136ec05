#include "ArchiveEntrySource.h"

#include "CheckedArchive.h"

#include <StormLib.h>

#include <new>

CArchiveEntrySource::CArchiveEntrySource(std::string path) : path(std::move(path)) {}

CArchiveEntrySource::CArchiveEntrySource(CCheckedArchive& archive, std::string label)
    : path(std::move(label)), archive(&archive)
{
}

CArchiveEntrySource::~CArchiveEntrySource() = default;

// Entries are opened by name only, so no list file is read.
bool CArchiveEntrySource::Open()
{
    if (archive != nullptr)
        return true;
    if (failed)
        return false;
    auto opened = std::make_unique<CCheckedArchive>();
    if (!opened->Open(path, false)) {
        failed = true;
        error = path + ": " + (opened->Error().empty() ? std::string("cannot open the archive") : opened->Error());
        return false;
    }
    owned = std::move(opened);
    archive = owned.get();
    return true;
}

bool CArchiveEntrySource::Exists(const std::string& name)
{
    return Open() && SFileHasFile(archive->Handle(), name.c_str());
}

TResult<CEntrySource::Bytes_t> CArchiveEntrySource::ReadAtMost(const std::string& name, uint64_t maxSize)
{
    if (!Open())
        return TResult<Bytes_t>::Fail(error);
    return ReadEntry(*archive, name, maxSize, path);
}

TResult<CEntrySource::Bytes_t> CArchiveEntrySource::ReadEntry(CCheckedArchive& archive, const std::string& name,
                                                              uint64_t maxSize, const std::string& label)
{
    using Result = TResult<Bytes_t>;
    HANDLE file = nullptr;
    switch (archive.OpenEntry(name, file)) {
    case CCheckedArchive::Entry::Opened:
        break;
    case CCheckedArchive::Entry::Missing:
        return Result::Fail(name + ": not in " + label);
    case CCheckedArchive::Entry::Refused:
        return Result::Fail(name + ": its data in " + label + " is damaged");
    }
    DWORD high = 0;
    const DWORD size = SFileGetFileSize(file, &high);
    if (size == SFILE_INVALID_SIZE || high != 0 || size > maxSize) {
        SFileCloseFile(file);
        return Result::Fail(name + ": too large in " + label);
    }
    // Filled as data arrives rather than allocated whole: a damaged entry
    // that claims hundreds of megabytes costs what it holds.
    Bytes_t bytes;
    bool ok = true;
    try {
        const DWORD step = 1u << 20;
        while (ok && bytes.size() < size) {
            const DWORD done = static_cast<DWORD>(bytes.size());
            const DWORD want = size - done < step ? size - done : step;
            bytes.resize(done + want);
            DWORD got = 0;
            ok = SFileReadFile(file, bytes.data() + done, want, &got, nullptr) && got == want;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    SFileCloseFile(file);
    if (!ok)
        return Result::Fail(name + ": cannot be read from " + label);
    return Result::Ok(std::move(bytes));
}
