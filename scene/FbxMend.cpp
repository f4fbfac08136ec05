#include "FbxMend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace FbxMend {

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

// The binary layout: a 27-byte header ending in the version; then nodes,
// each its end (absolute offset), property count, property bytes, name
// length (one byte), name, properties and children; a record of zeroes
// ends the top level. Offsets and counts take 64 bits from version 7500 on,
// 32 before.
constexpr size_t HeaderSize = 27;

class CNodeWriter {
public:
    CNodeWriter(const std::vector<uint8_t>& in, bool wide) : in(in), field(wide ? 8 : 4) {}

    // Copies the node at pos, with its children, to out; pos moves past it.
    // False when the node does not fit in limit.
    bool Copy(size_t& pos, size_t limit, std::vector<uint8_t>& out, int depth)
    {
        if (depth > 64 || pos + 3 * field + 1 > limit)
            return false;
        const uint64_t end = Get(pos), properties = Get(pos + 2 * field);
        const size_t name = in[pos + 3 * field];
        const size_t body = pos + 3 * field + 1 + name;
        if (end > limit || end < body || properties > end - body)
            return false;
        const size_t start = out.size();
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
                   in.begin() + static_cast<std::ptrdiff_t>(body + properties));
        size_t at = body + properties;
        const bool nested = at < end;
        while (at < end) {
            if (ClosingRecord(at, static_cast<size_t>(end))) {
                at = static_cast<size_t>(end);
                break;
            }
            if (!Copy(at, static_cast<size_t>(end), out, depth + 1))
                return false;
        }
        if (nested)
            out.insert(out.end(), Closing(), 0);
        Put(out, start, out.size());
        pos = static_cast<size_t>(end);
        return true;
    }

    // Whether the bytes from at to end are the closing record alone.
    bool ClosingRecord(size_t at, size_t end) const
    {
        return end - at == Closing() &&
               std::all_of(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(end),
                           [](uint8_t byte) { return byte == 0; });
    }
    size_t Closing() const { return 3 * field + 1; }
    uint64_t Get(size_t at) const
    {
        uint64_t value = 0;
        for (size_t b = 0; b < field; ++b)
            value |= uint64_t(in[at + b]) << (8 * b);
        return value;
    }
    void Put(std::vector<uint8_t>& out, size_t at, uint64_t value) const
    {
        for (size_t b = 0; b < field; ++b)
            out[at + b] = static_cast<uint8_t>((value >> (8 * b)) & 0xFF);
    }

private:
    const std::vector<uint8_t>& in;
    size_t field;
};

} // namespace

std::vector<uint8_t> CloseNodes(const std::vector<uint8_t>& fbx)
{
    static const char magic[] = "Kaydara FBX Binary  ";
    if (fbx.size() < HeaderSize || !std::equal(magic, magic + 20, fbx.begin()))
        return {};
    const uint32_t version = uint32_t(fbx[23]) | uint32_t(fbx[24]) << 8 | uint32_t(fbx[25]) << 16 |
                             uint32_t(fbx[26]) << 24;
    CNodeWriter writer(fbx, version >= 7500);
    std::vector<uint8_t> out(fbx.begin(), fbx.begin() + HeaderSize);
    size_t pos = HeaderSize;
    while (true) {
        if (pos + writer.Closing() > fbx.size())
            return {};
        if (writer.Get(pos) == 0)
            break;
        if (!writer.Copy(pos, fbx.size(), out, 0))
            return {};
    }
    // The top level's closing record and the footer, as they are.
    out.insert(out.end(), fbx.begin() + static_cast<std::ptrdiff_t>(pos), fbx.end());
    return out;
}

bool SetUnitToMetres(std::vector<uint8_t>& fbx)
{
    bool found = false;
    for (const char* name : {"UnitScaleFactor", "OriginalUnitScaleFactor"}) {
        const std::string pattern = StringProperty(name) + StringProperty("double") + StringProperty("Number") +
                                    StringProperty("") + "D";
        auto at = std::search(fbx.begin(), fbx.end(), pattern.begin(), pattern.end(),
                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
        if (at == fbx.end() || static_cast<size_t>(fbx.end() - at) < pattern.size() + 8)
            continue;
        const double metre = 100.0;
        uint64_t bits = 0;
        std::memcpy(&bits, &metre, sizeof bits);
        const size_t value = static_cast<size_t>(at - fbx.begin()) + pattern.size();
        for (size_t b = 0; b < 8; ++b)
            fbx[value + b] = static_cast<uint8_t>((bits >> (8 * b)) & 0xFF);
        found = true;
    }
    return found;
}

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

} // namespace FbxMend
