#include "MinimapIndex.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace World {

const char* const CMinimapIndex::FileName = "textures\\Minimap\\md5translate.trs";
const char* const CMinimapIndex::Folder = "textures\\Minimap\\";

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// A number of one to three digits at text[at], advancing at.
bool Number(const std::string& text, size_t& at, int& value)
{
    const size_t start = at;
    value = 0;
    while (at < text.size() && at - start < 3 && std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

// "MapName\mapX_YY.blp" of the map (lower case) gives the tile; false for
// anything else.
bool TileOf(const std::string& clearName, const std::string& lowerMap, int& x, int& y)
{
    const std::string name = Lower(clearName);
    const std::string prefix = lowerMap + "\\map";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    size_t at = prefix.size();
    if (!Number(name, at, x) || at >= name.size() || name[at++] != '_' || !Number(name, at, y))
        return false;
    return name.compare(at, std::string::npos, ".blp") == 0 && x < 64 && y < 64;
}

// A stored picture's name: a plain file name, nothing that climbs folders.
bool IsPictureName(const std::string& name)
{
    return !name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos &&
           name.find(':') == std::string::npos;
}

} // namespace

std::map<std::pair<int, int>, std::string> CMinimapIndex::Tiles(const std::string& text, const std::string& mapName)
{
    std::map<std::pair<int, int>, std::string> tiles;
    const std::string lowerMap = Lower(mapName);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string left = Trimmed(line.substr(0, tab)), right = Trimmed(line.substr(tab + 1));
        int x = 0, y = 0;
        if (TileOf(left, lowerMap, x, y) && IsPictureName(right))
            tiles[{x, y}] = Folder + right;
        else if (TileOf(right, lowerMap, x, y) && IsPictureName(left))
            tiles[{x, y}] = Folder + left;
    }
    return tiles;
}

} // namespace World
