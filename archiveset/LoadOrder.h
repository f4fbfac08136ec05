#pragma once
#include <string>
#include <string_view>
#include <vector>

// One archive of a data folder: where it lies and how it is shown (its path
// relative to the folder, "/" separated).
struct LoadOrderArchive_t {
    std::string path;
    std::string label;
};

// The order a game client loads the archives of its data folder in, lowest
// priority first: the folder's archives that are no patches, its locale
// folder's, then the folder's patches and the locale folder's patches. A
// later archive's entry replaces an earlier one's. Within each group the
// archives follow their stems (StemLess), except that the locale folder's
// archives the client knows by name come first, in the client's order.
class CLoadOrder {
public:
    // The locale folder's archives the client knows, lowest priority first,
    // each named STEM-LOCALE.MPQ (locale-enUS.MPQ).
    static const std::vector<std::string_view> LocaleArchives;

    // Whether stem a sorts before stem b: piece by piece, a piece being a run
    // of digits (compared as a number) or of other characters (compared
    // without regard to case); a stem that is the start of another comes
    // first. So "patch" < "patch-2" < "patch-10". Stems equal that way fall
    // back to byte order, so the order is total.
    static bool StemLess(std::string_view a, std::string_view b);

    // Whether name is a locale folder's: two lower- and two upper-case letters.
    static bool IsLocaleName(std::string_view name);
    // The locale folders of dir, in byte order.
    static std::vector<std::string> Locales(const std::string& dir);

    // The archives of dir in load order, with the locale folder named by
    // locale, or the first of them when locale is empty. False with a reason
    // in error when dir cannot be read, the locale folder does not exist or
    // dir holds no archive.
    static bool Find(const std::string& dir, const std::string& locale, std::vector<LoadOrderArchive_t>& archives,
                     std::string& error);
};
