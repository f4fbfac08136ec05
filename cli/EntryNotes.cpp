#include "EntryNotes.h"

namespace Cli {

void CEntryNotes::Say(const std::string& entry, const std::string& line)
{
    std::lock_guard<std::mutex> held(lock);
    kept[entry].emplace_back(line, false);
}

void CEntryNotes::SayOnce(const std::string& entry, const std::string& line)
{
    std::lock_guard<std::mutex> held(lock);
    kept[entry].emplace_back(line, true);
}

void CEntryNotes::Print(const std::string& entry, std::ostream& out)
{
    std::vector<std::pair<std::string, bool>> lines;
    {
        std::lock_guard<std::mutex> held(lock);
        const auto found = kept.find(entry);
        if (found == kept.end())
            return;
        lines = std::move(found->second);
        kept.erase(found);
    }
    for (const auto& [line, once] : lines)
        if (!once || printedOnce.insert(line).second)
            out << line << '\n';
}

} // namespace Cli
