// The hex dump writer, fed in chunks of a size the input picks, from a line
// count the input may set (offsets of many digits), held against a plain
// reference of the same text.
// Input: a byte picking the chunk size (top bit: eight bytes of starting
// line count follow), then the bytes to dump.
#include "DumpSink.h"
#include "MPQDataObject.h"
#include "Require.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CCollectingSink : public CDumpSink {
public:
    void BeginDump(const std::string&) override { text.clear(); }
    void AppendDump(const std::string& chunk) override { text += chunk; }
    void EndDump() override {}
    std::string text;
};

// Every chunk's lines, the slow obvious way.
std::string Reference(const uint8_t* bytes, size_t size, size_t chunk, uint64_t line)
{
    std::string out;
    for (size_t start = 0; start < size; start += chunk) {
        const size_t end = start + chunk < size ? start + chunk : size;
        for (size_t at = start; at < end; at += 16, ++line) {
            const size_t count = end - at < 16 ? end - at : 16;
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%06llX   ", static_cast<unsigned long long>(line * 16));
            out += buffer;
            for (size_t i = 0; i < 16; ++i) {
                if (i == 8)
                    out += ' ';
                if (i < count) {
                    std::snprintf(buffer, sizeof(buffer), "%02X ", bytes[at + i]);
                    out += buffer;
                } else {
                    out += "   ";
                }
            }
            out += "   ";
            for (size_t i = 0; i < count; ++i) {
                if (i == 8)
                    out += ' ';
                const uint8_t b = bytes[at + i];
                out += (b >= 0x20 && b <= 0x7F) ? static_cast<char>(b) : '.';
            }
            if (count == 16)
                out += '\n';
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = 1 + static_cast<size_t>(data[0] & 0x3F) * 33;
    size_t start = 1;
    uint64_t firstLine = 0;
    if ((data[0] & 0x80) && size >= 9) {
        std::memcpy(&firstLine, data + 1, 8);
        start = 9;
    }
    const uint8_t* bytes = data + start;
    const size_t length = size - start;

    CCollectingSink sink;
    CMPQDataObject writer;
    writer.SetPanel(&sink);
    writer.Begin("fuzz");
    writer.lineCount = firstLine;
    writer.Append(nullptr, 16);
    writer.Append(bytes, 0);
    for (size_t at = 0; at < length; at += chunk)
        writer.Append(bytes + at, static_cast<int>(length - at < chunk ? length - at : chunk));
    writer.End();

    FUZZ_REQUIRE(sink.text == Reference(bytes, length, chunk, firstLine));
    return 0;
}
