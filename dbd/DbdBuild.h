#pragma once
#include <cstdint>
#include <string>

namespace DBD {

// A client build as the definition files and users write it: 3.3.5.12340.
struct Build_t {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
    uint32_t build = 0;

    // Four dot-separated decimal numbers, nothing else; false leaves it unchanged.
    bool Parse(const std::string& text);
    std::string Text() const;
    // The zero build stands for "none given".
    bool IsSet() const { return major != 0 || minor != 0 || patch != 0 || build != 0; }

    int Compare(const Build_t& other) const;
    bool operator<(const Build_t& other) const { return Compare(other) < 0; }
    bool operator==(const Build_t& other) const { return Compare(other) == 0; }
    bool operator<=(const Build_t& other) const { return Compare(other) <= 0; }
};

// One item of a BUILD line: a single build (first == last) or a range.
struct BuildRange_t {
    Build_t first;
    Build_t last;

    bool Contains(const Build_t& build) const { return first <= build && build <= last; }
    // As the definition file writes it: "3.3.5.12340" or "3.0.1.8303-3.3.5.12340".
    std::string Text() const;
};

// How many columns a localized string takes in a DBC of that build: 8 strings
// and a flags field before 2.1.0.6692, 16 and flags until 4.0, one string from then on.
int LocStringColumns(const Build_t& build);

} // namespace DBD
