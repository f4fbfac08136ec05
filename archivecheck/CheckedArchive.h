#pragma once
#include "ArchiveEntries.h"

#include <StormLib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CEntryCheck;

// The one checked way into an archive, for the viewer and the model library
// alike. Opening costs what the tables cost: the header is checked before
// the archive library reads it, and nothing of any entry is read but the
// list file's (checked first). An entry's own data is checked when it is
// first opened (CEntryCheck), and the verdict kept while the archive stays
// open. Archives are only ever opened for reading.
class CCheckedArchive {
public:
    CCheckedArchive();
    ~CCheckedArchive();
    CCheckedArchive(const CCheckedArchive&) = delete;
    CCheckedArchive& operator=(const CCheckedArchive&) = delete;

    // Opens the archive at path; with names, the names of its list file(s)
    // are read too. False when it is no archive, its header or tables are
    // damaged, or a list file could not be read safely.
    bool Open(const std::string& path, bool names);
    // Why the last Open failed, in words.
    const std::string& Error() const { return error; }
    void Close();
    bool IsOpen() const { return archive != nullptr; }
    HANDLE Handle() const { return archive; }

    enum class Entry { Opened, Missing, Refused };
    // Opens the entry the library finds under name (in this archive, of the
    // current locale or else the neutral one) once its data passed the
    // entry checks; the caller closes file with SFileCloseFile.
    Entry OpenEntry(const std::string& name, HANDLE& file);

    // The named entries, read from the tables without touching any entry.
    CArchiveEntries Entries() const { return CArchiveEntries(archive); }

private:
    bool IsSafe(HANDLE file);
    bool ListFilesAreSafe();

    HANDLE archive = nullptr;
    std::string error;
    int fd = -1;
    std::unique_ptr<CEntryCheck> check;
    // Verdicts by block and key (an encrypted block reads differently
    // under another name's key).
    std::unordered_map<uint64_t, bool> verdicts;
};
