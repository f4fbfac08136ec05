#pragma once
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Cli {

// What a batch's makers have to say about their entries, kept until each
// entry's turn, so that the lines come in the names' order whatever the
// number of jobs and whichever worker made the entry first.
class CEntryNotes {
public:
    // From any worker: a line for entry.
    void Say(const std::string& entry, const std::string& line);
    // A line about the whole batch that its first entry in the names' order
    // to say it prints, and no other: makers say it for every entry it holds
    // for, as none of them knows which one comes first.
    void SayOnce(const std::string& entry, const std::string& line);
    // On the thread that reports the entries: prints entry's lines, one a
    // line, and forgets them.
    void Print(const std::string& entry, std::ostream& out);

private:
    std::mutex lock;
    std::map<std::string, std::vector<std::pair<std::string, bool>>> kept;   // line, once
    std::set<std::string> printedOnce;
};

} // namespace Cli
