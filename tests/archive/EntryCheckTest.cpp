// Entries whose stored data the archive library (StormLib 9.22) would
// mishandle: overrun a buffer, abort, or report bytes it never decoded.
// The archive opens and lists them (listing reads no entry); reading or
// extracting one fails before anything is reported, and the other entries
// read as ever. Entries of every method the library writes read back as
// they were stored.
#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "FileReadAdapter.h"
#include "MpqCrypt.h"
#include "MpqRawWriter.h"
#include "PkwareWriter.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <StormLib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using Bytes = std::vector<unsigned char>;

struct CRecorder : CArchiveReceiver {
    std::vector<std::string> names;
    std::string bytes;
    int events = 0;
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    void OnFileReadBegin(const std::string&) override { ++events; }
    void OnFileReadData(const unsigned char* data, int length) override
    {
        ++events;
        bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
    void OnFileReadEnd() override { ++events; }
};

const uint32_t Exists = MPQ_FILE_EXISTS;
const uint32_t SectorSize = 4096;   // the raw writer's

Bytes Pattern(size_t size, unsigned seed = 7)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>((i * 31 + seed) ^ (i >> 7));
    return data;
}

Bytes Text(size_t size)
{
    static const std::string words = "the quick brown fox jumps over the lazy dog\r\n";
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>(words[(i * 7 + i / 13) % words.size()]);
    return data;
}

// The library's multiple compression of one unit (its first byte names the methods).
Bytes Compressed(const Bytes& data, unsigned methods, int type = 0)
{
    Bytes out(data.size() * 2 + 64);
    int size = static_cast<int>(out.size());
    Bytes in = data;
    EXPECT_TRUE(SCompCompress(out.data(), &size, in.data(), static_cast<int>(in.size()), methods, type, 0));
    out.resize(static_cast<size_t>(size));
    return out;
}

Bytes LibraryImploded(const Bytes& data)
{
    Bytes out(data.size() * 2 + 64);
    int size = static_cast<int>(out.size());
    Bytes in = data;
    EXPECT_TRUE(SCompImplode(out.data(), &size, in.data(), static_cast<int>(in.size())));
    out.resize(static_cast<size_t>(size));
    return out;
}

// Splits data into sectors and stores each as unit() makes it.
std::vector<Bytes> Sectors(const Bytes& data, const std::function<Bytes(const Bytes&)>& unit)
{
    std::vector<Bytes> sectors;
    for (size_t at = 0; at < data.size(); at += SectorSize) {
        const Bytes plain(data.begin() + at, data.begin() + std::min(data.size(), at + SectorSize));
        sectors.push_back(unit(plain));
    }
    return sectors;
}

void EncryptBytes(Bytes& data, size_t offset, size_t length, uint32_t key)
{
    std::vector<uint32_t> words(length / 4);
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            words[i] |= uint32_t(data[offset + 4 * i + b]) << (8 * b);
    CMpqRawWriter::Encrypt(words, key);
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            data[offset + 4 * i + b] = static_cast<unsigned char>(words[i] >> (8 * b));
}

// The stored data of compressed sectors, encrypted with the key the plain
// name gives when key is set.
Bytes SectorData(const std::vector<Bytes>& sectors, const std::string& plainName = "")
{
    Bytes data = CMpqRawWriter::SectorData(sectors);
    if (plainName.empty())
        return data;
    const uint32_t key = MpqCrypt::HashName(plainName, MpqCrypt::HashFileKey);
    const size_t table = (sectors.size() + 1) * 4;
    EncryptBytes(data, 0, table, key - 1);
    size_t at = table;
    for (size_t i = 0; i < sectors.size(); ++i) {
        EncryptBytes(data, at, sectors[i].size(), key + static_cast<uint32_t>(i));
        at += sectors[i].size();
    }
    return data;
}

CMpqRawWriter::Entry_t Entry(const std::string& name, const Bytes& stored, uint32_t size, uint32_t flags)
{
    CMpqRawWriter::Entry_t entry;
    entry.name = name;
    entry.data = stored;
    entry.declaredSize = size;
    entry.flags = flags;
    return entry;
}

// A patch entry: its 28-byte header (length, flags, size of the data, MD5), then the data.
Bytes WithPatchHeader(const Bytes& data, uint32_t headerLength, uint32_t dataSize)
{
    Bytes out(28, 0);
    for (int b = 0; b < 4; ++b) {
        out[b] = static_cast<unsigned char>(headerLength >> (8 * b));
        out[8 + b] = static_cast<unsigned char>(dataSize >> (8 * b));
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// ---------------------------------------------------------------------------
// Well-formed entries of every method: read back as they were stored.

struct MethodCase {
    const char* label;
    std::function<CMpqRawWriter::Entry_t(const std::string& name, const Bytes& data)> make;
    Bytes (*data)();
    bool lossy = false;   // the sound methods keep the sound, not the bytes
};

// The entry as the archive library reads it, unchecked.
Bytes LibraryRead(const std::string& path, const std::string& name)
{
    Bytes bytes;
    HANDLE archive = nullptr, file = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive))
        return bytes;
    if (SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file)) {
        bytes.resize(SFileGetFileSize(file, nullptr));
        DWORD read = 0;
        SFileReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        bytes.resize(read);
        SFileCloseFile(file);
    }
    SFileCloseArchive(archive);
    return bytes;
}

class WellFormedEntry : public ::testing::TestWithParam<MethodCase> {};

TEST_P(WellFormedEntry, ReadsAndExtractsAsStored)
{
    const std::string name = "Dir\\entry.bin";
    const Bytes data = GetParam().data();
    CTempDir dir;
    CMpqRawWriter writer;
    writer.Add(GetParam().make(name, data));
    const std::string path = dir / "methods.MPQ";
    ASSERT_TRUE(writer.Write(path));

    const Bytes expected = GetParam().lossy ? LibraryRead(path, name) : data;
    ASSERT_EQ(expected.size(), data.size());

    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    Bytes whole;
    ASSERT_EQ(0, archive.ReadWhole(name, whole, 1 << 24));
    EXPECT_TRUE(whole == expected);
    CRecorder chunks;
    CFileReadAdapter adapter(&chunks);
    ASSERT_EQ(0, archive.ReadFile(&adapter, name));
    EXPECT_TRUE(chunks.bytes == std::string(expected.begin(), expected.end()));
    ASSERT_EQ(0, archive.ExtractFile(name, dir / "out.bin"));
    EXPECT_TRUE(ReadFileBytes(dir / "out.bin") == std::string(expected.begin(), expected.end()));
}

Bytes Large()
{
    return Pattern(3 * SectorSize + 1000);
}
Bytes LargeText()
{
    return Text(3 * SectorSize + 1000);
}
Bytes Wave()
{
    // 16-bit samples of a slow wave, as the sound methods expect.
    Bytes data(2 * SectorSize);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const int16_t sample = static_cast<int16_t>(((i / 2) % 200) * 100 - 10000);
        data[i] = static_cast<unsigned char>(sample & 0xFF);
        data[i + 1] = static_cast<unsigned char>((sample >> 8) & 0xFF);
    }
    return data;
}

uint32_t Size(const Bytes& data)
{
    return static_cast<uint32_t>(data.size());
}

INSTANTIATE_TEST_SUITE_P(
    EntryCheck, WellFormedEntry,
    ::testing::Values(
        MethodCase{"ImplodedByTheLibrary",
                   [](const std::string& n, const Bytes& d) {
                       return Entry(n, SectorData(Sectors(d, LibraryImploded)), Size(d), Exists | MPQ_FILE_IMPLODE);
                   },
                   LargeText},
        MethodCase{"ImplodedWithAsciiLiterals",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return CPkwareWriter::Implode(s, true, 4); };
                       return Entry(n, SectorData(Sectors(d, unit)), Size(d), Exists | MPQ_FILE_IMPLODE);
                   },
                   LargeText},
        MethodCase{"ImplodedAndEncrypted",
                   [](const std::string& n, const Bytes& d) {
                       return Entry(n, SectorData(Sectors(d, LibraryImploded), "entry.bin"), Size(d),
                                    Exists | MPQ_FILE_IMPLODE | MPQ_FILE_ENCRYPTED);
                   },
                   LargeText},
        MethodCase{"ImplodedAsOneUnit",
                   [](const std::string& n, const Bytes& d) {
                       return Entry(n, LibraryImploded(d), Size(d), Exists | MPQ_FILE_IMPLODE | MPQ_FILE_SINGLE_UNIT);
                   },
                   LargeText},
        MethodCase{"Zlib",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return Compressed(s, MPQ_COMPRESSION_ZLIB); };
                       return Entry(n, SectorData(Sectors(d, unit)), Size(d), Exists | MPQ_FILE_COMPRESS);
                   },
                   Large},
        MethodCase{"ZlibAndEncrypted",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return Compressed(s, MPQ_COMPRESSION_ZLIB); };
                       return Entry(n, SectorData(Sectors(d, unit), "entry.bin"), Size(d),
                                    Exists | MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED);
                   },
                   LargeText},
        MethodCase{"Bzip2",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return Compressed(s, MPQ_COMPRESSION_BZIP2); };
                       return Entry(n, SectorData(Sectors(d, unit)), Size(d), Exists | MPQ_FILE_COMPRESS);
                   },
                   LargeText},
        MethodCase{"PkwareStep",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return Compressed(s, MPQ_COMPRESSION_PKWARE, 1); };
                       return Entry(n, SectorData(Sectors(d, unit)), Size(d), Exists | MPQ_FILE_COMPRESS);
                   },
                   LargeText},
        MethodCase{"HuffmanAndAdpcm",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) {
                           return Compressed(s, MPQ_COMPRESSION_HUFFMANN | MPQ_COMPRESSION_ADPCM_MONO);
                       };
                       return Entry(n, SectorData(Sectors(d, unit)), Size(d), Exists | MPQ_FILE_COMPRESS);
                   },
                   Wave, true},
        MethodCase{"ZlibAsOneUnit",
                   [](const std::string& n, const Bytes& d) {
                       return Entry(n, Compressed(d, MPQ_COMPRESSION_ZLIB), Size(d),
                                    Exists | MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT);
                   },
                   Large},
        MethodCase{"ZlibPatchData",
                   [](const std::string& n, const Bytes& d) {
                       auto unit = [](const Bytes& s) { return Compressed(s, MPQ_COMPRESSION_ZLIB); };
                       return Entry(n, WithPatchHeader(SectorData(Sectors(d, unit)), 28, Size(d)), Size(d),
                                    Exists | MPQ_FILE_COMPRESS | MPQ_FILE_PATCH_FILE);
                   },
                   Large}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Damaged entries: refused when read, listed as ever.

struct DamageCase {
    const char* label;
    CMpqRawWriter::Entry_t (*make)(const std::string& name);
};

class DamagedEntry : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEntry, IsListedButRefusedWhenReadAndTheRestReads)
{
    const std::string name = "Damaged\\entry.bin";
    CTempDir dir;
    CMpqRawWriter writer;
    writer.Add("a.txt", "alpha");
    writer.Add(GetParam().make(name));
    const std::string path = dir / "damaged.MPQ";
    ASSERT_TRUE(writer.Write(path));

    CVellumObject archive;
    ASSERT_EQ(0, archive.Open(path));
    CRecorder scan;
    CArchScanAdapter scanAdapter(&scan);
    ASSERT_EQ(0, archive.ScanFiles(&scanAdapter, "*"));
    EXPECT_EQ(std::count(scan.names.begin(), scan.names.end(), name), 1);

    CRecorder read;
    CFileReadAdapter readAdapter(&read);
    EXPECT_EQ(-1, archive.ReadFile(&readAdapter, name));
    EXPECT_EQ(read.events, 0);   // refused before anything is reported
    Bytes whole;
    EXPECT_EQ(-1, archive.ReadWhole(name, whole, 1 << 24));
    EXPECT_TRUE(whole.empty());
    EXPECT_EQ(-1, archive.ExtractFile(name, dir / "out.bin"));
    EXPECT_EQ(-1, archive.ExtractFileReplacing(name, dir / "kept.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.bin"));

    CRecorder other;
    CFileReadAdapter otherAdapter(&other);
    EXPECT_EQ(0, archive.ReadFile(&otherAdapter, "a.txt"));
    EXPECT_EQ(other.bytes, "alpha");
}

// A compressed entry of two sectors has a sector table of 12 bytes. One
// that claims 13 passed the library's checks and made it read 13 bytes into
// a buffer of 12 (seen only by the sanitizers).
Bytes LongSectorTable(const std::string& plainName = "")
{
    std::vector<uint32_t> table = {13, 20, 30};
    if (!plainName.empty())
        CMpqRawWriter::Encrypt(table, MpqCrypt::HashName(plainName, MpqCrypt::HashFileKey) - 1);
    Bytes data;
    for (uint32_t word : table)
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<unsigned char>((word >> (8 * i)) & 0xFF));
    data.resize(100, 0x5A);
    return data;
}

// An imploded stream of the data whose sector declares more: the library
// reported the sector as read, the rest of its buffer uninitialised.
Bytes ShortImploded()
{
    return SectorData({LibraryImploded(Text(3000))});
}

INSTANTIATE_TEST_SUITE_P(
    EntryCheck, DamagedEntry,
    ::testing::Values(
        // The library read the stored size into a buffer of the size: a heap
        // overflow with the archive's bytes.
        DamageCase{"UncompressedStoringMoreThanItsSize",
                   [](const std::string& n) {
                       return Entry(n, Bytes(64, 'o'), 7, Exists | MPQ_FILE_SINGLE_UNIT);
                   }},
        // Flags the library does not know are dropped before it reads: such
        // an entry counts as stored, and overran the same way.
        DamageCase{"UnknownFlagsStoringMoreThanItsSize",
                   [](const std::string& n) { return Entry(n, Bytes(13, 'o'), 5, 0x97CC8C84u); }},
        // Read as one unit, into buffers of the declared sizes: four gigabytes
        // allocated (and under the sanitizers, set up for seconds) for nothing.
        DamageCase{"OneUnitStoringMoreThanTheArchiveHolds",
                   [](const std::string& n) {
                       CMpqRawWriter::Entry_t entry = Entry(n, LibraryImploded(Text(3000)), 3000,
                                                            Exists | MPQ_FILE_IMPLODE | MPQ_FILE_SINGLE_UNIT);
                       entry.storedSize = 0xFFF00000u;
                       return entry;
                   }},
        DamageCase{"SectorTableLongerThanItsSectors",
                   [](const std::string& n) { return Entry(n, LongSectorTable(), 5000, Exists | MPQ_FILE_COMPRESS); }},
        // Encrypted, its table is readable only with the key its name gives.
        DamageCase{"EncryptedSectorTableLongerThanItsSectors",
                   [](const std::string& n) {
                       return Entry(n, LongSectorTable("entry.bin"), 5000,
                                    Exists | MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED);
                   }},
        // A patch entry's header is 28 bytes; one claiming 40 was read whole into 28.
        DamageCase{"PatchHeaderLongerThanItsFields",
                   [](const std::string& n) {
                       return Entry(n, WithPatchHeader(Bytes(36, 0), 40, 10), 64, Exists | MPQ_FILE_PATCH_FILE);
                   }},
        // The library takes the stored size less the patch header as the
        // length of an imploded unit: below 28 it goes negative, and the
        // decoder read far past its input, then asserted.
        DamageCase{"ImplodedPatchStoringLessThanItsHeader",
                   [](const std::string& n) {
                       CMpqRawWriter::Entry_t entry = Entry(
                           n, WithPatchHeader(LibraryImploded(Text(200)), 28, 200), 200,
                           Exists | MPQ_FILE_IMPLODE | MPQ_FILE_SINGLE_UNIT | MPQ_FILE_PATCH_FILE);
                       entry.storedSize = 20;
                       return entry;
                   }},
        DamageCase{"ImplodedSectorDecodingShort",
                   [](const std::string& n) { return Entry(n, ShortImploded(), 3100, Exists | MPQ_FILE_IMPLODE); }},
        DamageCase{"ZlibSectorDecodingShort",
                   [](const std::string& n) {
                       return Entry(n, SectorData({Compressed(Pattern(3000), MPQ_COMPRESSION_ZLIB)}), 3100,
                                    Exists | MPQ_FILE_COMPRESS);
                   }},
        DamageCase{"ImplodedUnitDecodingShort",
                   [](const std::string& n) {
                       return Entry(n, LibraryImploded(Text(3000)), 3100,
                                    Exists | MPQ_FILE_IMPLODE | MPQ_FILE_SINGLE_UNIT);
                   }},
        // The original format's decompressor asserts on it: the program aborted.
        DamageCase{"LzmaCompressionByte",
                   [](const std::string& n) {
                       Bytes sector = {0x12, 0, 0x5D, 0, 0, 0x10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
                       return Entry(n, SectorData({sector}), 3000, Exists | MPQ_FILE_COMPRESS);
                   }},
        DamageCase{"ImplodedCopyFromBeforeTheStart",
                   [](const std::string& n) {
                       CPkwareWriter stream;
                       stream.Literal('a');
                       stream.Copy(100, 50);
                       stream.End();
                       return Entry(n, SectorData({stream.Bytes()}), 101, Exists | MPQ_FILE_IMPLODE);
                   }},
        DamageCase{"ImplodedStreamLongerThanItsSector",
                   [](const std::string& n) {
                       return Entry(n, SectorData({LibraryImploded(Text(3000))}), 2000, Exists | MPQ_FILE_IMPLODE);
                   }},
        DamageCase{"PkwareStepAfterBzip2",
                   [](const std::string& n) {
                       Bytes sector = Compressed(Text(3000), MPQ_COMPRESSION_PKWARE, 1);
                       sector[0] = MPQ_COMPRESSION_PKWARE | MPQ_COMPRESSION_BZIP2;
                       return Entry(n, SectorData({sector}), 3000, Exists | MPQ_FILE_COMPRESS);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// The list file is read as the archive opens, so its entry is looked at
// before: the archive is refused.
TEST(EntryCheck, AnEncryptedListFileWithALongSectorTableIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer;
    writer.SetListFile(false);
    writer.Add("a.txt", "alpha");
    writer.Add(Entry("(listfile)", LongSectorTable("(listfile)"), 5000,
                     Exists | MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED));
    const std::string path = dir / "listfile.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

// Every list file of the archive is read, one per locale: a damaged one in
// any locale refuses the archive.
TEST(EntryCheck, AnImplodedListFileDecodingShortIsRefusedAtOpen)
{
    CTempDir dir;
    CMpqRawWriter writer;
    writer.SetListFile(false);
    writer.Add("a.txt", "alpha");
    const std::string names = "a.txt\r\n(listfile)\r\n";
    writer.Add(Entry("(listfile)", LibraryImploded(Bytes(names.begin(), names.end())),
                     static_cast<uint32_t>(names.size() + 50), Exists | MPQ_FILE_IMPLODE | MPQ_FILE_SINGLE_UNIT));
    const std::string path = dir / "listfile.MPQ";
    ASSERT_TRUE(writer.Write(path));
    CVellumObject archive;
    EXPECT_EQ(-1, archive.Open(path));
}

} // namespace
