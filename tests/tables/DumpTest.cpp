#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DumpReference.h"
#include "DumpSink.h"
#include "MPQDataObject.h"

namespace {

class CRecordingDump : public CDumpSink {
public:
    void BeginDump(const std::string& name) override
    {
        calls.push_back("begin " + name);
        text.clear();
    }
    void AppendDump(const std::string& chunk) override
    {
        calls.push_back("append " + std::to_string(chunk.size()));
        text += chunk;
    }
    void EndDump() override { calls.push_back("end"); }
    std::vector<std::string> calls;
    std::string text;
};

std::string Reference(const std::vector<unsigned char>& bytes, size_t chunk)
{
    return DumpReference::Text(bytes.data(), bytes.size(), chunk);
}

std::vector<unsigned char> Pattern(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 37 + i / 251) & 0xFF);
    return bytes;
}

std::string Dump(const std::vector<unsigned char>& bytes, size_t chunk, CRecordingDump& sink)
{
    CMPQDataObject writer;
    writer.SetPanel(&sink);
    writer.Begin("name");
    for (size_t start = 0; start < bytes.size(); start += chunk)
        writer.Append(bytes.data() + start, static_cast<int>(std::min(chunk, bytes.size() - start)));
    writer.End();
    return sink.text;
}

TEST(HexDump, SixteenBytesMakeOneFullLine)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(static_cast<unsigned char>(0x41 + i));
    CRecordingDump sink;
    const std::string text = Dump(bytes, 2048, sink);
    EXPECT_EQ(text, "000000   41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50    ABCDEFGH IJKLMNOP\n");
    EXPECT_EQ(text.size(), 79u);
}

TEST(HexDump, PartialLineKeepsTheCharacterColumnAndHasNoLineEnd)
{
    std::vector<unsigned char> bytes(20, 0x2E);
    bytes[16] = 'a';
    bytes[17] = 0x00;
    bytes[18] = 0x7F;
    bytes[19] = 0x80;
    CRecordingDump sink;
    const std::string text = Dump(bytes, 2048, sink);
    const std::string second = text.substr(79);
    EXPECT_EQ(second, "000010   61 00 7F 80" + std::string(12 * 3 + 1 + 1, ' ') + "   a.\x7F.");
    // The characters start in the same column as on the full line.
    EXPECT_EQ(second.find('a', 9), 61u);
    EXPECT_EQ(text.find("..", 58), 61u);
}

TEST(HexDump, ControlAndHighBytesShowAsFullStops)
{
    std::vector<unsigned char> bytes = {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF, 'z'};
    CRecordingDump sink;
    const std::string text = Dump(bytes, 2048, sink);
    EXPECT_EQ(text.substr(text.size() - 8), ".. ~\x7F..z");
}

TEST(HexDump, EmptyFileGivesBeginAndEndOnly)
{
    CRecordingDump sink;
    EXPECT_EQ(Dump({}, 2048, sink), "");
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin name", "end"}));
}

TEST(HexDump, OneAppendPerChunkAndOffsetsRunOnAcrossChunks)
{
    const std::vector<unsigned char> bytes = Pattern(5000);
    CRecordingDump sink;
    const std::string text = Dump(bytes, 2048, sink);
    EXPECT_EQ(text, Reference(bytes, 2048));
    ASSERT_EQ(sink.calls.size(), 5u);
    EXPECT_EQ(sink.calls[1], "append " + std::to_string(128 * 79));
    EXPECT_EQ(sink.calls[3], "append " + std::to_string(56 * 79 + 69));   // 904 bytes: 56 lines and 8 bytes
    EXPECT_NE(text.find("\n001000   "), std::string::npos);   // the 4097th byte's line
}

TEST(HexDump, MatchesTheReferenceForEverySizeAroundALine)
{
    for (size_t size = 0; size <= 48; ++size) {
        const std::vector<unsigned char> bytes = Pattern(size);
        CRecordingDump sink;
        EXPECT_EQ(Dump(bytes, 2048, sink), Reference(bytes, 2048)) << size;
    }
}

TEST(HexDump, OffsetsCountLinesNotBytesAfterAPartialChunk)
{
    const std::vector<unsigned char> bytes = Pattern(40);
    CRecordingDump sink;
    EXPECT_EQ(Dump(bytes, 20, sink), Reference(bytes, 20));
    EXPECT_NE(sink.text.find("000020   "), std::string::npos);   // third line, though only 36 bytes came before
}

TEST(HexDump, WideOffsetsAreWrittenInFull)
{
    CMPQDataObject writer;
    std::string text;
    writer.lineCount = 0x100000;   // offset 0x1000000: seven digits
    const std::vector<unsigned char> bytes = Pattern(16);
    writer.Format(bytes.data(), bytes.size(), text);
    EXPECT_EQ(text.substr(0, 10), "1000000   ");
    EXPECT_EQ(text.size(), 80u);

    writer.lineCount = uint64_t(1) << 59;   // sixteen digits, the widest there is
    const std::vector<unsigned char> two = Pattern(32);
    writer.Format(two.data(), two.size(), text);
    EXPECT_EQ(text.substr(0, 19), "8000000000000000   ");
    EXPECT_EQ(text.size(), 2u * (16 + 73));
}

TEST(HexDump, WithoutPanelNothingIsSentAndNullBytesAreIgnored)
{
    CMPQDataObject writer;
    writer.Begin("x");
    writer.Append(nullptr, 16);
    const unsigned char byte = 1;
    writer.Append(&byte, 0);
    writer.End();
    EXPECT_EQ(writer.lineCount, 0u);
    CRecordingDump sink;
    writer.SetPanel(&sink);
    writer.Begin("again");
    writer.Append(nullptr, 16);
    writer.End();
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin again", "end"}));
}

} // namespace
