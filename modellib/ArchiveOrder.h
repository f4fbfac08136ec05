#pragma once
#include <memory>
#include <string>
#include <vector>

class CCheckedArchive;

// Archives in load order, lowest priority first, as a data folder's merged
// view stacks them: a name is read from the last archive that holds it, and
// from none when that one holds a deletion marker for it. Each archive is
// opened (its tables only) the first time a lookup needs it.
class CArchiveOrder {
public:
    explicit CArchiveOrder(std::vector<std::string> archives);
    ~CArchiveOrder();
    CArchiveOrder(const CArchiveOrder&) = delete;
    CArchiveOrder& operator=(const CArchiveOrder&) = delete;

    // The path of the archive whose version of name wins; empty when none.
    std::string Winner(const std::string& name);

private:
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<CCheckedArchive>> opened;   // null until needed
    std::vector<bool> failed;
};
