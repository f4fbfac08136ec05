// The bounded PKWARE decoder against the archive library's own: every
// stream the library writes (binary and ASCII literals, each dictionary
// size) decodes to the same bytes, and wherever this decoder takes a
// damaged stream, the library's decodes it to the same bytes too.
#include "PkwareDecoder.h"
#include "PkwareWriter.h"

#include <StormLib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

// The library's encoder itself, for the modes its public SCompImplode does not choose.
extern "C" unsigned int implode(unsigned int (*read)(char*, unsigned int*, void*),
                                void (*write)(char*, unsigned int*, void*), char* work, void* param,
                                unsigned int* type, unsigned int* dictionarySize);

namespace {

using Bytes = std::vector<unsigned char>;

struct Streams_t {
    const Bytes* in;
    size_t read = 0;
    Bytes out;
};

unsigned int ReadPlain(char* buffer, unsigned int* size, void* param)
{
    Streams_t& s = *static_cast<Streams_t*>(param);
    const size_t count = std::min<size_t>(*size, s.in->size() - s.read);
    std::memcpy(buffer, s.in->data() + s.read, count);
    s.read += count;
    return static_cast<unsigned int>(count);
}

void WritePacked(char* buffer, unsigned int* size, void* param)
{
    Streams_t& s = *static_cast<Streams_t*>(param);
    s.out.insert(s.out.end(), buffer, buffer + *size);
}

Bytes LibraryImplode(const Bytes& data, bool ascii, unsigned dictionaryBytes)
{
    std::vector<char> work(64 * 1024);
    Streams_t streams{&data, 0, {}};
    unsigned int type = ascii ? 1 : 0, size = dictionaryBytes;
    implode(ReadPlain, WritePacked, work.data(), &streams, &type, &size);
    return streams.out;
}

// What the library's decoder makes of a stream, with room for capacity bytes.
bool LibraryExplode(const Bytes& stream, size_t capacity, Bytes& out)
{
    out.assign(capacity, 0);
    int size = static_cast<int>(capacity);
    Bytes in = stream;
    if (!SCompExplode(out.data(), &size, in.data(), static_cast<int>(in.size())))
        return false;
    out.resize(static_cast<size_t>(size));
    return true;
}

Bytes Decode(const Bytes& stream, size_t capacity, bool& ok)
{
    Bytes out(capacity);
    size_t produced = 0;
    ok = CPkwareDecoder::Decode(stream.data(), stream.size(), out.data(), capacity, produced);
    out.resize(produced);
    return out;
}

Bytes Sample(std::mt19937& random, size_t size, int kind)
{
    static const char text[] = "Interface\\Icons\\INV_Misc_Gem_01.blp\r\nWorld\\Maps\\Azeroth ";
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) {
        switch (kind) {
        case 0: data[i] = static_cast<unsigned char>(random()); break;
        case 1: data[i] = static_cast<unsigned char>(text[random() % (sizeof(text) - 1)]); break;
        default: data[i] = random() % 8 ? 'a' : static_cast<unsigned char>(random()); break;
        }
    }
    return data;
}

TEST(PkwareDecoder, DecodesEveryStreamTheLibraryWritesToTheSameBytes)
{
    std::mt19937 random(13);
    for (int round = 0; round < 600; ++round) {
        const bool ascii = round % 2 != 0;
        const unsigned dictionary = 1024u << (round / 2 % 3);
        const Bytes data = Sample(random, 1 + random() % 9000, round / 6 % 3);
        const Bytes stream = LibraryImplode(data, ascii, dictionary);
        bool ok = false;
        const Bytes decoded = Decode(stream, data.size(), ok);
        ASSERT_TRUE(ok) << round;
        ASSERT_TRUE(decoded == data) << round;
        // Counting alone gives the same length.
        size_t counted = 0;
        ASSERT_TRUE(CPkwareDecoder::Decode(stream.data(), stream.size(), nullptr, data.size(), counted));
        ASSERT_EQ(counted, data.size());
    }
}

TEST(PkwareDecoder, AgreesWithTheLibraryOnEveryDamagedStreamItTakes)
{
    std::mt19937 random(29);
    int taken = 0;
    for (int round = 0; round < 100000; ++round) {
        Bytes stream(5 + random() % 200);
        for (auto& byte : stream)
            byte = static_cast<unsigned char>(random());
        stream[0] = random() % 2;
        stream[1] = static_cast<unsigned char>(4 + random() % 3);
        const size_t capacity = stream.size() + 1 + random() % 4000;   // equal sizes are copied, not decoded
        bool ok = false;
        const Bytes mine = Decode(stream, capacity, ok);
        if (!ok)
            continue;
        ++taken;
        Bytes theirs;
        ASSERT_TRUE(LibraryExplode(stream, capacity, theirs)) << round;
        ASSERT_TRUE(theirs == mine) << round;
    }
    EXPECT_GT(taken, 100);
}

TEST(PkwareDecoder, ReadsTheTokensOfTheTestWriterAsTheLibraryDoes)
{
    for (bool ascii : {false, true}) {
        CPkwareWriter writer(ascii, 5);
        const std::string text = "MPQ archives, PKWARE streams.";
        for (char c : text)
            writer.Literal(static_cast<unsigned char>(c));
        writer.Copy(2, 3);
        writer.Copy(40, 1);
        writer.Copy(300, 17);
        writer.End();
        bool ok = false;
        const Bytes mine = Decode(writer.Bytes(), 1000, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(mine.size(), text.size() + 342);
        Bytes theirs;
        ASSERT_TRUE(LibraryExplode(writer.Bytes(), mine.size(), theirs));
        EXPECT_TRUE(theirs == mine);
    }
}

struct RefusedCase {
    const char* label;
    Bytes stream;
    size_t capacity;
};

Bytes LiteralsThenCopy(unsigned literals, unsigned length, unsigned distance)
{
    CPkwareWriter writer;
    for (unsigned i = 0; i < literals; ++i)
        writer.Literal(static_cast<unsigned char>('a' + i));
    writer.Copy(length, distance);
    writer.End();
    return writer.Bytes();
}

class RefusedStream : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStream, IsNotTaken)
{
    bool ok = true;
    Decode(GetParam().stream, GetParam().capacity, ok);
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    PkwareDecoder, RefusedStream,
    ::testing::Values(RefusedCase{"FourBytes", {0, 6, 0xFF, 0xFF}, 100},
                      RefusedCase{"UnknownLiteralMode", {2, 6, 0, 0, 0, 0, 0}, 100},
                      RefusedCase{"DictionaryOf8KiB", {0, 7, 0, 0, 0, 0, 0}, 100},
                      RefusedCase{"DictionaryOf512Bytes", {0, 3, 0, 0, 0, 0, 0}, 100},
                      // The library copies from the zeros before its window.
                      RefusedCase{"CopyFromBeforeTheFirstByte", LiteralsThenCopy(3, 10, 4), 100},
                      // The library drops what does not fit and reports the rest as all.
                      RefusedCase{"MoreBytesThanRoom", LiteralsThenCopy(3, 100, 1), 50},
                      RefusedCase{"NoByteAtAll", CPkwareWriter::Implode({}), 100}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

// The library's decoder reads its input ahead by a byte and stops at the
// first token reaching into the last one: such a stream ends there.
TEST(PkwareDecoder, AStreamWithoutEndMarkEndsWhereItsTokensRunIntoTheLastByte)
{
    CPkwareWriter writer;
    for (int i = 0; i < 20; ++i)
        writer.Literal(static_cast<unsigned char>('0' + i));
    const Bytes stream = writer.Bytes();   // 20 tokens of 9 bits, no end mark
    bool ok = false;
    const Bytes mine = Decode(stream, 100, ok);
    ASSERT_TRUE(ok);
    EXPECT_LT(mine.size(), 20u);
    Bytes theirs;
    ASSERT_TRUE(LibraryExplode(stream, 100, theirs));
    EXPECT_TRUE(theirs == mine);
}

} // namespace
