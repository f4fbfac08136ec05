#include "DbdBuild.h"

namespace DBD {

bool Build_t::Parse(const std::string& text)
{
    uint32_t parts[4] = {0, 0, 0, 0};
    size_t part = 0;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            const uint64_t value = uint64_t(parts[part]) * 10 + uint64_t(c - '0');
            if (value > UINT32_MAX)
                return false;
            parts[part] = static_cast<uint32_t>(value);
            digit = true;
        } else if (c == '.' && digit && part < 3) {
            ++part;
            digit = false;
        } else {
            return false;
        }
    }
    if (part != 3 || !digit)
        return false;
    major = parts[0];
    minor = parts[1];
    patch = parts[2];
    build = parts[3];
    return true;
}

std::string Build_t::Text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
           std::to_string(build);
}

int Build_t::Compare(const Build_t& other) const
{
    const uint32_t mine[4] = {major, minor, patch, build};
    const uint32_t theirs[4] = {other.major, other.minor, other.patch, other.build};
    for (int i = 0; i < 4; ++i)
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    return 0;
}

std::string BuildRange_t::Text() const
{
    return first == last ? first.Text() : first.Text() + "-" + last.Text();
}

int LocStringColumns(const Build_t& build)
{
    Build_t burningCrusade;
    burningCrusade.Parse("2.1.0.6692");
    Build_t cataclysm;
    cataclysm.Parse("4.0.0.0");
    if (build < burningCrusade)
        return 9;
    if (build < cataclysm)
        return 17;
    return 1;
}

} // namespace DBD
