#include "FileKinds.h"

#include <unordered_map>

namespace FileKinds {

namespace {

using T = CMPQTreeObject;

const char* const CategoryLabels[T::FT_COUNT] = {
    "World", "Graphics/Models", "Database/Cache", "Addons/Scripting", "Music", "Undefine", "Unknown",
};

// The tree numbers the suffixes in this order; the numbers of suffixes known
// before the table stay as they were.
const std::vector<FileKind_t>& Rows()
{
    static const std::vector<FileKind_t> rows = {
        {"map index", {"wdt"}, nullptr, T::FT_WORLD, "WDT"},
        {"world", {"wdl"}, nullptr, T::FT_WORLD, nullptr},
        {"tile", {"adt"}, nullptr, T::FT_WORLD, "ADT"},
        {"texture", {"blp"}, nullptr, T::FT_GRAPHICS, "BLP"},
        {"model", {"m2"}, nullptr, T::FT_GRAPHICS, "Model"},
        // Root and group files alike: the building page opens a group's root.
        {"building", {"wmo"}, nullptr, T::FT_GRAPHICS, "WMO"},
        {"graphics", {"bls", "trs", "lit", "anim", "skin", "jpg", "gif"}, nullptr, T::FT_GRAPHICS, nullptr},
        {"table", {"dbc"}, nullptr, T::FT_DATABASE, "DBC"},
        {"database", {"db"}, nullptr, T::FT_DATABASE, nullptr},
        {"scripting", {"xsd", "xml", "toc", "wtf", "lua", "html", "css", "pdf", "js", "url"}, nullptr,
         T::FT_ADDONS, nullptr},
        {"sound", {"wav", "mp3"}, nullptr, T::FT_MUSIC, "Wave"},
        {"undefine", {"zmp", "wlm", "wlq", "wlw", "dll", "exe"}, nullptr, T::FT_UNDEFINE, nullptr},
        // Cache files are opened from disk only: no entry of an archive is one.
        {"cache", {}, nullptr, T::FT_DATABASE, "WDB"},
    };
    return rows;
}

// Numbers no suffix has: the spare database number and the unknown one.
int NumberOf(size_t place)
{
    int number = static_cast<int>(place);
    if (number >= T::ST_DATABASE_RESERVED)
        ++number;
    if (number >= T::ST_UNKNOWN)
        ++number;
    return number;
}

struct Suffix_t {
    int number = T::ST_UNKNOWN;
    std::vector<const FileKind_t*> rows;   // in table order
};

const std::unordered_map<std::string, Suffix_t>& Suffixes()
{
    static const std::unordered_map<std::string, Suffix_t> suffixes = [] {
        std::unordered_map<std::string, Suffix_t> made;
        size_t place = 0;
        for (const FileKind_t& row : Rows())
            for (const std::string& suffix : row.suffixes) {
                auto found = made.find(suffix);
                if (found == made.end())
                    found = made.emplace(suffix, Suffix_t{NumberOf(place++), {}}).first;
                found->second.rows.push_back(&row);
            }
        return made;
    }();
    return suffixes;
}

// Categories by suffix number.
const std::vector<T::FileType>& Categories()
{
    static const std::vector<T::FileType> categories = [] {
        std::vector<T::FileType> made(T::ST_UNKNOWN + 1, T::FT_UNKNOWN);
        made[T::ST_DATABASE_RESERVED] = T::FT_DATABASE;
        for (const auto& [suffix, entry] : Suffixes()) {
            if (made.size() <= static_cast<size_t>(entry.number))
                made.resize(static_cast<size_t>(entry.number) + 1, T::FT_UNKNOWN);
            made[static_cast<size_t>(entry.number)] = entry.rows.front()->category;
        }
        return made;
    }();
    return categories;
}

const Suffix_t* Lookup(const std::string& suffix)
{
    std::string lower(suffix);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto& suffixes = Suffixes();
    const auto found = suffixes.find(lower);
    return found == suffixes.end() ? nullptr : &found->second;
}

} // namespace

const std::vector<FileKind_t>& All()
{
    return Rows();
}

const FileKind_t* Find(const std::string& id)
{
    for (const FileKind_t& row : Rows())
        if (id == row.id)
            return &row;
    return nullptr;
}

const FileKind_t* ForSuffix(const std::string& suffix, const unsigned char* bytes, size_t size)
{
    const Suffix_t* entry = suffix.empty() ? nullptr : Lookup(suffix);
    if (entry == nullptr)
        return nullptr;
    for (const FileKind_t* row : entry->rows)
        if (row->bytes == nullptr || (size > 0 && row->bytes(bytes, size)))
            return row;
    return nullptr;
}

bool NeedsBytes(const std::string& suffix)
{
    const Suffix_t* entry = suffix.empty() ? nullptr : Lookup(suffix);
    if (entry == nullptr)
        return false;
    for (const FileKind_t* row : entry->rows)
        if (row->bytes != nullptr)
            return true;
    return false;
}

CMPQTreeObject::SuffixType SuffixType(const std::string& suffix)
{
    const Suffix_t* entry = suffix.empty() ? nullptr : Lookup(suffix);
    return static_cast<CMPQTreeObject::SuffixType>(entry ? entry->number : T::ST_UNKNOWN);
}

CMPQTreeObject::FileType Category(CMPQTreeObject::SuffixType type)
{
    const auto& categories = Categories();
    const int number = static_cast<int>(type);
    if (number < 0 || static_cast<size_t>(number) >= categories.size())
        return T::FT_UNKNOWN;
    return categories[static_cast<size_t>(number)];
}

const char* CategoryLabel(CMPQTreeObject::FileType category)
{
    return (category >= 0 && category < T::FT_COUNT) ? CategoryLabels[category] : "";
}

} // namespace FileKinds
