/*
 * Keeps the list of opened places in order and turns it to and from prefixed text lines. Add
 * normalises a path before storing it, and duplicates are then found by comparing the strings
 * exactly. ToLines and FromLines share the prefixes and the order, so a saved list comes back as
 * it was.
 */
#include "RecentPlaces.h"

#include <algorithm>
#include <filesystem>

namespace {
const char* const ArchivePrefix = "archive:";
const char* const FolderPrefix = "folder:";
} // namespace

void CRecentPlaces::Add(Kind kind, const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalising works on the text alone: /data/x/../y becomes /data/y. If no absolute path can
    // be made, the path is kept as given.
    const std::string normal = ec ? path : absolute.lexically_normal().string();
    // Removed before the insert, so a path opened again moves up instead of appearing twice, even
    // under the other kind.
    Remove(normal);
    places.insert(places.begin(), Place_t{kind, normal});
    if (places.size() > Capacity)
        places.resize(Capacity);
}

void CRecentPlaces::Remove(const std::string& path)
{
    places.erase(std::remove_if(places.begin(), places.end(), [&path](const Place_t& p) { return p.path == path; }),
                 places.end());
}

std::vector<std::string> CRecentPlaces::ToLines() const
{
    std::vector<std::string> lines;
    for (const Place_t& place : places)
        lines.push_back((place.kind == RP_FOLDER ? FolderPrefix : ArchivePrefix) + place.path);
    return lines;
}

void CRecentPlaces::FromLines(const std::vector<std::string>& lines)
{
    places.clear();
    for (const std::string& line : lines) {
        if (places.size() == Capacity)
            break;
        for (const auto& [prefix, kind] : {std::make_pair(ArchivePrefix, RP_ARCHIVE), std::make_pair(FolderPrefix, RP_FOLDER)}) {
            const std::string start(prefix);
            // The path must start with a slash: archive:/a/b.mpq is taken, archive:b.mpq is
            // skipped. The size test comes before the index, which keeps a bare prefix from being
            // read past its end.
            if (line.compare(0, start.size(), start) == 0 && line.size() > start.size() && line[start.size()] == '/') {
                const std::string path = line.substr(start.size());
                if (std::none_of(places.begin(), places.end(), [&path](const Place_t& p) { return p.path == path; }))
                    places.push_back(Place_t{kind, path});
            }
        }
    }
}
