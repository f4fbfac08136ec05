#pragma once
#include <string>
#include <vector>

// The archives and data folders opened last: newest first, each once, nine
// at most (File > 1..9, Ctrl+1..9). Stored as lines "archive:PATH" or
// "folder:PATH".
class CRecentPlaces {
public:
    enum Kind { RP_ARCHIVE, RP_FOLDER };
    struct Place_t {
        Kind kind;
        std::string path;   // absolute
    };
    static const size_t Capacity = 9;

    // Puts the place first; a path already listed moves up.
    void Add(Kind kind, const std::string& path);
    void Remove(const std::string& path);
    const std::vector<Place_t>& Places() const { return places; }

    std::vector<std::string> ToLines() const;
    // Lines that do not read as a place are skipped; the first nine count.
    void FromLines(const std::vector<std::string>& lines);

private:
    std::vector<Place_t> places;
};
