#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "EntrySource.h"

class CCheckedArchive;

// The entries of one archive, by name as the archive library finds them
// (without regard to case, "/" not taken for "\"). The archive is opened
// (its tables only) on the first lookup, or an archive already open is
// borrowed. Every entry passes the checked opener's entry check first.
class CArchiveEntrySource : public CEntrySource {
public:
    explicit CArchiveEntrySource(std::string path);
    // Reads from archive, which must outlive the source.
    CArchiveEntrySource(CCheckedArchive& archive, std::string label);
    ~CArchiveEntrySource() override;
    CArchiveEntrySource(const CArchiveEntrySource&) = delete;
    CArchiveEntrySource& operator=(const CArchiveEntrySource&) = delete;

    TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t maxSize) override;
    bool Exists(const std::string& name) override;
    std::string Label() const override { return path; }

    // False (with the reason in Error) when the archive cannot be opened.
    bool Open();
    const std::string& Error() const { return error; }

    // One entry of an open archive, read whole; label names it in messages.
    static TResult<Bytes_t> ReadEntry(CCheckedArchive& archive, const std::string& name, uint64_t maxSize,
                                      const std::string& label);

private:
    std::string path;
    std::unique_ptr<CCheckedArchive> owned;
    CCheckedArchive* archive = nullptr;
    bool failed = false;
    std::string error;
};
