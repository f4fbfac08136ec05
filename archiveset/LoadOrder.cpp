#include "LoadOrder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The end of the piece that starts at i.
size_t PieceEnd(std::string_view text, size_t i)
{
    const bool digits = IsDigit(text[i]);
    while (i < text.size() && IsDigit(text[i]) == digits)
        ++i;
    return i;
}

// Digit runs by value: without leading zeros the longer is the larger.
int CompareNumbers(std::string_view a, std::string_view b)
{
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int CompareFolded(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool EndsWithMpq(const std::string& name)
{
    return name.size() > 4 && CompareFolded(std::string_view(name).substr(name.size() - 4), ".mpq") == 0;
}

bool IsPatch(const std::string& name)
{
    return name.size() >= 5 && CompareFolded(std::string_view(name).substr(0, 5), "patch") == 0;
}

// Where a locale folder's archive stands among those the client knows by
// name ("locale" for locale-enUS.MPQ), or past them all for any other.
size_t KnownPlace(std::string_view stem, const std::string& locale)
{
    if (locale.empty() || stem.size() <= locale.size() + 1 ||
        CompareFolded(stem.substr(stem.size() - locale.size() - 1), "-" + locale) != 0)
        return CLoadOrder::LocaleArchives.size();
    stem.remove_suffix(locale.size() + 1);
    for (size_t i = 0; i < CLoadOrder::LocaleArchives.size(); ++i)
        if (CompareFolded(stem, CLoadOrder::LocaleArchives[i]) == 0)
            return i;
    return CLoadOrder::LocaleArchives.size();
}

// The archives directly in dir, split into the others and the patches,
// each sorted by stem; in a locale folder (locale not empty) the others the
// client knows by name come first, in its order.
bool Collect(const fs::path& dir, const std::string& prefix, const std::string& locale,
             std::vector<LoadOrderArchive_t>& others, std::vector<LoadOrderArchive_t>& patches, std::string& error)
{
    std::error_code code;
    fs::directory_iterator it(dir, code);
    if (code) {
        error = "cannot read " + dir.string() + ": " + code.message();
        return false;
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(code)) {
        const std::string name = it->path().filename().string();
        std::error_code typeCode;
        if (EndsWithMpq(name) && it->is_regular_file(typeCode))
            names.push_back(name);
    }
    if (code) {
        error = "cannot read " + dir.string() + ": " + code.message();
        return false;
    }
    std::sort(names.begin(), names.end(), [&locale](const std::string& a, const std::string& b) {
        const std::string_view stemA = std::string_view(a).substr(0, a.size() - 4);
        const std::string_view stemB = std::string_view(b).substr(0, b.size() - 4);
        const size_t placeA = KnownPlace(stemA, locale), placeB = KnownPlace(stemB, locale);
        if (placeA != placeB)
            return placeA < placeB;
        return CLoadOrder::StemLess(stemA, stemB);
    });
    for (const std::string& name : names)
        (IsPatch(name) ? patches : others).push_back({(dir / name).string(), prefix + name});
    return true;
}

} // namespace

const std::vector<std::string_view> CLoadOrder::LocaleArchives = {
    "base", "backup", "locale", "speech", "expansion-locale", "expansion-speech", "lichking-locale", "lichking-speech"};

bool CLoadOrder::StemLess(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const size_t endA = PieceEnd(a, i), endB = PieceEnd(b, j);
        const std::string_view pieceA = a.substr(i, endA - i), pieceB = b.substr(j, endB - j);
        const int order = IsDigit(a[i]) && IsDigit(b[j]) ? CompareNumbers(pieceA, pieceB)
                                                          : CompareFolded(pieceA, pieceB);
        if (order != 0)
            return order < 0;
        i = endA;
        j = endB;
    }
    if ((i < a.size()) != (j < b.size()))
        return i >= a.size();
    return a < b;
}

bool CLoadOrder::IsLocaleName(std::string_view name)
{
    return name.size() == 4 && name[0] >= 'a' && name[0] <= 'z' && name[1] >= 'a' && name[1] <= 'z' &&
           name[2] >= 'A' && name[2] <= 'Z' && name[3] >= 'A' && name[3] <= 'Z';
}

std::vector<std::string> CLoadOrder::Locales(const std::string& dir)
{
    std::vector<std::string> locales;
    std::error_code code;
    for (fs::directory_iterator it(dir, code); !code && it != fs::directory_iterator(); it.increment(code)) {
        const std::string name = it->path().filename().string();
        std::error_code typeCode;
        if (IsLocaleName(name) && it->is_directory(typeCode))
            locales.push_back(name);
    }
    std::sort(locales.begin(), locales.end());
    return locales;
}

bool CLoadOrder::Find(const std::string& dir, const std::string& locale, std::vector<LoadOrderArchive_t>& archives,
                      std::string& error)
{
    archives.clear();
    error.clear();
    std::vector<LoadOrderArchive_t> base, basePatches, local, localPatches;
    if (!Collect(dir, std::string(), std::string(), base, basePatches, error))
        return false;
    const std::vector<std::string> locales = Locales(dir);
    std::string chosen;
    if (!locale.empty()) {
        if (std::find(locales.begin(), locales.end(), locale) == locales.end()) {
            error = "no locale folder " + locale + " in " + dir;
            return false;
        }
        chosen = locale;
    } else if (!locales.empty()) {
        chosen = locales.front();
    }
    if (!chosen.empty() && !Collect(fs::path(dir) / chosen, chosen + "/", chosen, local, localPatches, error))
        return false;
    for (auto* group : {&base, &local, &basePatches, &localPatches})
        archives.insert(archives.end(), group->begin(), group->end());
    if (archives.empty()) {
        error = "no archive (*.mpq) in " + dir;
        return false;
    }
    return true;
}
