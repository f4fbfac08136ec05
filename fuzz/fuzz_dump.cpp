// The hex dump writer, fed in chunks of a size the input picks, from a line
// count the input may set (offsets of many digits), held against a plain
// reference of the same text.
// Input: a byte picking the chunk size (top bit: eight bytes of starting
// line count follow), then the bytes to dump.
#include "DumpReference.h"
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

    FUZZ_REQUIRE(sink.text == DumpReference::Text(bytes, length, chunk, firstLine));
    return 0;
}
