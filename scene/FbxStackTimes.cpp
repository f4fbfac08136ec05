#include "FbxStackTimes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace FbxStackTimes {

namespace {

// A binary FBX string property: 'S', its length (32 bits, little endian), its bytes.
std::string StringProperty(const std::string& text)
{
    std::string bytes = "S";
    const uint32_t length = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + text;
}

// Where the 64-bit value of every time property name (name, "KTime",
// "Time", "", then an 'L' value) begins, in file order.
std::vector<size_t> TimeValues(const std::vector<uint8_t>& fbx, const std::string& name)
{
    const std::string pattern =
        StringProperty(name) + StringProperty("KTime") + StringProperty("Time") + StringProperty("") + "L";
    std::vector<size_t> found;
    auto at = fbx.begin();
    while (true) {
        at = std::search(at, fbx.end(), pattern.begin(), pattern.end(),
                         [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
        if (at == fbx.end())
            break;
        const size_t value = static_cast<size_t>(at - fbx.begin()) + pattern.size();
        if (value + 8 > fbx.size())
            break;
        found.push_back(value);
        at += static_cast<std::ptrdiff_t>(pattern.size());
    }
    return found;
}

} // namespace

bool SetStops(std::vector<uint8_t>& fbx, const std::vector<double>& stopSeconds)
{
    // The definitions' template may hold the same properties before the
    // stacks: the stacks' are the last ones.
    const size_t stacks = stopSeconds.size();
    const std::vector<size_t> local = TimeValues(fbx, "LocalStop");
    const std::vector<size_t> reference = TimeValues(fbx, "ReferenceStop");
    if (local.size() < stacks || reference.size() < stacks)
        return false;
    for (size_t s = 0; s < stacks; ++s) {
        const int64_t units = static_cast<int64_t>(std::llround(stopSeconds[s] * double(UnitsPerSecond)));
        for (const size_t at : {local[local.size() - stacks + s], reference[reference.size() - stacks + s]}) {
            const uint64_t bits = static_cast<uint64_t>(units);
            for (size_t b = 0; b < 8; ++b)
                fbx[at + b] = static_cast<uint8_t>((bits >> (8 * b)) & 0xFF);
        }
    }
    return true;
}

} // namespace FbxStackTimes
