#include "MPQDataObject.h"

#include "DumpSink.h"

#include <cstring>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Per byte value: its two hex digits and the character shown for it.
struct ByteTable {
    char hex[256][2];
    char shown[256];
    ByteTable()
    {
        for (int b = 0; b < 256; ++b) {
            hex[b][0] = HexDigits[b >> 4];
            hex[b][1] = HexDigits[b & 15];
            shown[b] = b >= 0x20 && b <= 0x7F ? static_cast<char>(b) : '.';
        }
    }
};
const ByteTable Table;

// Writes the offset in upper-case hex, at least 6 digits; returns the end.
char* PutOffset(char* out, uint64_t offset)
{
    int digits = 6;
    while (digits < 16 && (offset >> (4 * digits)) != 0)
        ++digits;
    for (int i = digits - 1; i >= 0; --i)
        *out++ = HexDigits[(offset >> (4 * i)) & 15];
    return out;
}

// One line of count (1..16) bytes; the full line ends with a line feed.
char* PutLine(char* out, const unsigned char* bytes, int count, uint64_t offset)
{
    out = PutOffset(out, offset);
    std::memcpy(out, "   ", 3);
    out += 3;
    for (int i = 0; i < 16; ++i) {
        if (i == 8)
            *out++ = ' ';
        if (i < count) {
            out[0] = Table.hex[bytes[i]][0];
            out[1] = Table.hex[bytes[i]][1];
            out[2] = ' ';
        } else {
            // Missing bytes keep the character column where full lines have it.
            std::memcpy(out, "   ", 3);
        }
        out += 3;
    }
    std::memcpy(out, "   ", 3);
    out += 3;
    for (int i = 0; i < count; ++i) {
        if (i == 8)
            *out++ = ' ';
        *out++ = Table.shown[bytes[i]];
    }
    if (count == 16)
        *out++ = '\n';
    return out;
}

} // namespace

CMPQDataObject::~CMPQDataObject() = default;

void CMPQDataObject::Begin(const std::string& title)
{
    if (panel == nullptr)
        return;
    panel->BeginDump(title);
    lineCount = 0;
}

void CMPQDataObject::Format(const unsigned char* bytes, size_t length, std::string& out)
{
    const size_t lines = (length + 15) / 16;
    // 79 characters a line with a 6-digit offset and its line feed; offsets
    // grow to at most 16 digits.
    out.resize(lines * 96);
    char* start = &out[0];
    char* p = start;
    size_t done = 0;
    while (done < length) {
        const int count = length - done >= 16 ? 16 : static_cast<int>(length - done);
        p = PutLine(p, bytes + done, count, lineCount * 16);
        ++lineCount;
        done += static_cast<size_t>(count);
    }
    out.resize(static_cast<size_t>(p - start));
}

void CMPQDataObject::Append(const unsigned char* bytes, int length)
{
    if (bytes == nullptr || length <= 0)
        return;
    Format(bytes, static_cast<size_t>(length), text);
    if (panel)
        panel->AppendDump(text);
}

void CMPQDataObject::End()
{
    if (panel)
        panel->EndDump();
}

