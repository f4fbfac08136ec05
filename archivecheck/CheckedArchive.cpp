#include "CheckedArchive.h"
#include "ArchiveCheck.h"
#include "EntryCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The archive library's error code in words: its own codes, otherwise the
// system's text for the code it took from errno.
std::string ArchiveErrorText(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS: return "unknown error";
    case ERROR_BAD_FORMAT: return "not an MPQ archive";
    case ERROR_FILE_CORRUPT: return "the archive is corrupt";
    case ERROR_HANDLE_EOF: return "the archive ends early";
    case ERROR_NO_MORE_FILES:
    case ERROR_CAN_NOT_COMPLETE: return "the archive cannot be read";
    default: return std::strerror(static_cast<int>(code));
    }
}

} // namespace

CCheckedArchive::CCheckedArchive() = default;

CCheckedArchive::~CCheckedArchive()
{
    Close();
}

bool CCheckedArchive::Open(const std::string& path, bool names)
{
    Close();
    error.clear();
    if (!ArchiveCheck::HeaderIsSafe(path)) {
        const std::string cut = ArchiveCheck::CutShort(path);
        error = cut.empty() ? "the archive header is damaged" : cut;
        return false;
    }
    // The entry checks read the archive file themselves. It is opened
    // before the library is asked: the library's failed open of a file it
    // cannot open closes descriptor 0, which may be another open archive.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        Close();
        return false;
    }
    HANDLE handle = nullptr;
    SetLastError(ERROR_SUCCESS);
    if (!SFileOpenArchive(path.c_str(), 0, ArchiveCheck::OpenFlags(path), &handle)) {
        const DWORD code = GetLastError();
        // The library calls an archive whose tables lie past its end no
        // archive at all; the user is better told it is cut short.
        const std::string cut = code == ERROR_BAD_FORMAT || code == ERROR_FILE_CORRUPT || code == ERROR_HANDLE_EOF
                                    ? ArchiveCheck::CutShort(path)
                                    : std::string();
        error = cut.empty() ? ArchiveErrorText(code) : cut;
        // The library leaves its error code set, and its reads of other,
        // open archives take a code left set for their own failure.
        SetLastError(ERROR_SUCCESS);
        Close();
        return false;
    }
    archive = handle;
    check = std::make_unique<CEntryCheck>(fd, static_cast<uint64_t>(info.st_size));
    if (names) {
        if (!ListFilesAreSafe()) {
            Close();
            error = "the archive's list file is damaged";
            return false;
        }
        SFileAddListFile(archive, nullptr);
    }
    return true;
}

void CCheckedArchive::Close()
{
    if (archive != nullptr)
        SFileCloseArchive(archive);
    archive = nullptr;
    check.reset();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    verdicts.clear();
}

// The library reads the list file of each locale it holds one for, opening
// it as any entry is opened under that locale.
bool CCheckedArchive::ListFilesAreSafe()
{
    const LCID previous = SFileGetLocale();
    bool safe = true;
    for (const ArchiveEntry_t& slot : Entries().Find("(listfile)")) {
        SFileSetLocale(slot.locale);
        HANDLE file = nullptr;
        if (SFileOpenFileEx(archive, "(listfile)", SFILE_OPEN_FROM_MPQ, &file)) {
            safe = IsSafe(file);
            SFileCloseFile(file);
        }
        if (!safe)
            break;
    }
    SFileSetLocale(previous);
    return safe;
}

CCheckedArchive::Entry CCheckedArchive::OpenEntry(const std::string& name, HANDLE& file)
{
    file = nullptr;
    if (archive == nullptr || !SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file)) {
        file = nullptr;
        return Entry::Missing;
    }
    if (IsSafe(file))
        return Entry::Opened;
    SFileCloseFile(file);
    file = nullptr;
    return Entry::Refused;
}

// The library's header declares its file handle (TMPQFile): where the
// entry's data lies and the key it decrypts it with.
bool CCheckedArchive::IsSafe(HANDLE file)
{
    const TMPQFile* hf = static_cast<const TMPQFile*>(file);
    const TMPQArchive* ha = hf->ha;
    const TFileEntry* entry = hf->pFileEntry;
    if (ha == nullptr || entry == nullptr)
        return false;
    const uint64_t block = static_cast<uint64_t>(entry - ha->pFileTable);
    const uint32_t key = (entry->dwFlags & MPQ_FILE_ENCRYPTED) ? hf->dwFileKey : 0;
    const uint64_t id = block << 32 | key;
    const auto known = verdicts.find(id);
    if (known != verdicts.end())
        return known->second;
    EntryLayout_t layout;
    layout.position = hf->RawFilePos;
    layout.flags = entry->dwFlags;
    layout.fileSize = entry->dwFileSize;
    layout.storedSize = entry->dwCmpSize;
    layout.key = key;
    layout.sectorSize = ha->dwSectorSize;
    layout.originalFormat = ha->pHeader->wFormatVersion == MPQ_FORMAT_VERSION_1;
    const bool safe = check->IsSafe(layout);
    verdicts.emplace(id, safe);
    return safe;
}
