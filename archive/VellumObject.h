#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchScanAdapter;
class CArchiveSet;
class CCheckedArchive;
class CEntrySource;
class CEntryReader;
class CFileReadAdapter;

// Holds at most one open MPQ archive, or the archives of a game client's
// data folder as one merged view (CArchiveSet), and offers the traversals
// over it. Archives are only ever opened for reading.
class CVellumObject {
public:
    struct OpenOptions_t {
        std::string locale;                     // a data folder's locale folder; empty: the first
        std::vector<std::string> listFiles;     // outside list files naming entries
    };

    CVellumObject();
    virtual ~CVellumObject();
    CVellumObject(const CVellumObject&) = delete;
    CVellumObject& operator=(const CVellumObject&) = delete;

    // Opens an archive, or, when path is a folder, the merged view of its
    // archives: every traversal and read then gets the winning version. What
    // was open is closed only when the new one opened; after a failure it
    // stays open, with OpenError() saying why the new one did not.
    int Open(const std::string& path);
    int Open(const std::string& path, const OpenOptions_t& options);
    void Close();
    // A folder's merged entries are reported sorted by name without regard
    // to case, then by bytes; an archive's in its scan order.
    int ScanFiles(CArchScanAdapter* adapter, const std::string& mask);
    // Reports the entry in chunks; -1 (after the end is reported) also when
    // its data ends before the size the archive declares.
    int ReadFile(CFileReadAdapter* adapter, const std::string& name);
    // -1 also when the entry's data ends before its declared size; the
    // partial file is then removed.
    int ExtractFile(const std::string& name, const std::string& localPath);
    // As ExtractFile, but through a temporary file beside the target that
    // replaces it only when the whole entry was written: a failure leaves an
    // existing file as it was and no partial file behind.
    int ExtractFileReplacing(const std::string& name, const std::string& localPath);

    // Why the last read, whole read or extraction failed, in words (the
    // entry's name and archive, or the file that could not be written);
    // empty after one that worked.
    const std::string& ReadError() const { return readError; }

    const std::string& ArchiveName() const { return archiveName; }
    // Why the last Open failed, in words; empty after one that succeeded.
    const std::string& OpenError() const { return openError; }
    bool IsOpen() const;
    // Whether a data folder is open; its archives, in load order, by path
    // relative to the folder ("/" separated) and by local path.
    bool IsFolder() const { return set != nullptr; }
    std::vector<std::string> ArchiveLabels() const;
    // The locale folders of a data folder, in byte order (the first is the
    // one opened unless another is asked for).
    static std::vector<std::string> Locales(const std::string& dir);
    std::vector<std::string> ArchivePaths() const;
    // In a data folder: the archive an entry's winning version comes from
    // and the archives it replaces, in load order; false when the folder
    // holds no such entry or no folder is open.
    bool Provenance(const std::string& name, std::string& archive, std::vector<std::string>& overrides) const;
    // Every archive that holds name, in load order; a single archive names
    // itself by its file name. Deletion markers count.
    struct Holding_t {
        std::string archive;
        uint32_t size = 0;
        uint32_t flags = 0;
        bool deleted = false;
    };
    std::vector<Holding_t> Holders(const std::string& name) const;
    // About how many entries a scan of "*" reports (the archive's blocks), for
    // receivers that make room first; 0 when no archive is open.
    size_t EntryCountHint() const;

    // The open view's entries by name, for the format readers: a data
    // folder's merged view (which stays readable through the source after
    // this object closes or opens another) or the archive (opened anew by
    // the source). Null when nothing is open.
    std::shared_ptr<CEntrySource> EntrySource() const;
    // Opens the winning version of an entry for reads at any offset; nullptr
    // when there is no such entry or its checks refuse it.
    std::unique_ptr<CEntryReader> OpenReader(const std::string& name) const;

    // Reads a whole entry into memory; refuses entries above maxSize bytes.
    int ReadWhole(const std::string& name, std::vector<unsigned char>& out, uint32_t maxSize) const;

    static const int ReadChunkSize = 2048;

private:
    int CopyEntry(const std::string& name, const std::string& localPath);
    // The archive that holds the version of name to read, or nullptr; key
    // is the name to open it by there.
    CCheckedArchive* ArchiveFor(const std::string& name, std::string& key) const;
    int ScanFolder(CArchScanAdapter* adapter, const std::string& mask);
    // The label of the archive name is read from: its file name, or in a
    // data folder the winning archive's.
    std::string LabelFor(const std::string& name) const;
    // Keeps why a read failed; -1.
    int Failed(const std::string& why) const;

    bool opened = false;
    std::string archiveName;
    std::string openError;
    mutable std::string readError;   // the reads are const for their callers
    std::unique_ptr<CCheckedArchive> archive;
    std::shared_ptr<CArchiveSet> set;   // shared with the entry sources handed out
};
