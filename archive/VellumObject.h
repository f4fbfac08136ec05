#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchScanAdapter;
class CCheckedArchive;
class CFileReadAdapter;

// Holds at most one open MPQ archive and offers the traversals over it.
// Archives are only ever opened for reading.
class CVellumObject {
public:
    CVellumObject();
    virtual ~CVellumObject();
    CVellumObject(const CVellumObject&) = delete;
    CVellumObject& operator=(const CVellumObject&) = delete;

    int Open(const std::string& path);
    void Close();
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

    const std::string& ArchiveName() const { return archiveName; }
    // Why the last Open failed, in words; empty after one that succeeded.
    const std::string& OpenError() const { return openError; }
    bool IsOpen() const;
    // About how many entries a scan of "*" reports (the archive's blocks), for
    // receivers that make room first; 0 when no archive is open.
    size_t EntryCountHint() const;

    // Reads a whole entry into memory; refuses entries above maxSize bytes.
    int ReadWhole(const std::string& name, std::vector<unsigned char>& out, uint32_t maxSize) const;

    static const int ReadChunkSize = 2048;

private:
    int CopyEntry(const std::string& name, const std::string& localPath);

    bool opened = false;
    std::string archiveName;
    std::string openError;
    std::unique_ptr<CCheckedArchive> archive;
};
