// Loading sounds: the format values the page shows, the duration, and the
// refusal of bad, truncated and mislabelled files. No audio device is used.
#include "DSMP3Object.h"
#include "DSWaveObject.h"
#include "SoundFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "RealData.h"

namespace {

using SoundFixtures::WavShape;
using SoundFixtures::WavSpec_t;
using Bytes = std::vector<unsigned char>;

// Loads WAV and MP3 files and checks the reported format, the duration and the refusal of damaged
// input, without opening an audio device. The tests are mostly tables: a case struct holds the
// input and the expected values, PrintTo names it in listings, and one parameterized body handles
// all rows. Generated inputs are written into a temporary directory owned by the test, then loaded
// through a wide path. ExpectFormat compares the format fields, and it also checks that they are
// all zero after a failed load. The last part checks how volume values map to gains.
std::wstring Wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// Returns either class through the common base, so one test body can serve WAV and MP3 cases. The
// flag picks the class to load with, not the content of the file, which lets BadSound feed each
// class the other's format.
std::unique_ptr<CDSoundObject> Make(bool mp3)
{
    if (mp3)
        return std::unique_ptr<CDSoundObject>(new CDSMP3Object());
    return std::unique_ptr<CDSoundObject>(new CDSWaveObject());
}

// Encodes the samples in memory. An encoder failure is reported with its message but does not stop
// the caller, since the function returns a value and so cannot use ASSERT.
Bytes Mp3Of(const std::vector<int16_t>& samples, int channels, int rate)
{
    Bytes file;
    std::string error;
    EXPECT_TRUE(SoundFixtures::Mp3(samples, channels, rate, file, &error)) << error;
    return file;
}

struct Expected_t {
    // The tables fill these by position, so the order matters. For WAV, blockAlign is channels *
    // bits / 8 and abps is rate * blockAlign: 16-bit stereo at 44100 Hz gives 4 and 176400.
    int tag, channels, rate, bits, blockAlign, abps;
};

// Uses EXPECT throughout, so one run shows all wrong fields and not just the first.
void ExpectFormat(CDSoundObject& sound, const Expected_t& e)
{
    EXPECT_EQ(sound.GetFormatTag(), e.tag);
    EXPECT_EQ(sound.GetChannels(), e.channels);
    EXPECT_EQ(sound.GetSamples(), e.rate);
    EXPECT_EQ(sound.GetBPS(), e.bits);
    EXPECT_EQ(sound.GetBlockAlign(), e.blockAlign);
    EXPECT_EQ(sound.GetABPS(), e.abps);
}

// --- Generated WAV files: the values of their own fmt chunk -----------------

struct WavCase_t {
    const char* name;
    WavSpec_t shape;
    // Counted per channel: 4410 stereo frames are 8820 samples.
    size_t frames;
    Expected_t expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WavCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class GeneratedWavFormat : public ::testing::TestWithParam<WavCase_t> {};

TEST_P(GeneratedWavFormat, ReportsTheFmtChunkAndTheDecodedLength)
{
    const WavCase_t& c = GetParam();
    CTempDir dir;
    const std::string path = dir / "sound.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(SoundFixtures::Ramp(c.frames, c.shape.channels), c.shape)));

    CDSWaveObject sound;
    ASSERT_EQ(sound.LoadFile(Wide(path)), 0) << sound.LastError();
    EXPECT_TRUE(sound.IsReady());
    EXPECT_FALSE(sound.IsPlaying());
    ExpectFormat(sound, c.expected);
    EXPECT_EQ(sound.GetFrameCount(), c.frames);
    // Frames divided by rate, for instance 26460 / 22050 = 1.2 s.
    EXPECT_DOUBLE_EQ(sound.Duration(), static_cast<double>(c.frames) / c.shape.rate);
}

// Sets just the extensible flag on a copy of the shape; extra chunks have their own helper and
// case, so a failure points to one cause.
WavSpec_t Extensible(WavSpec_t shape)
{
    shape.extensible = true;
    return shape;
}

WavSpec_t WithExtraChunks(WavSpec_t shape)
{
    shape.extraChunks = true;
    return shape;
}

// Tag 1 is PCM and tag 3 is IEEE float. An extensible file must report the format it wraps, 1, and
// not the extensible tag. The float row works out as 2 channels * 4 bytes = 8 per frame, and 44100
// * 8 = 352800 bytes per second.
INSTANTIATE_TEST_SUITE_P(
    Sounds, GeneratedWavFormat,
    ::testing::Values(
        WavCase_t{"Pcm16Mono", WavShape(1, 1, 22050, 16), 26460, {1, 1, 22050, 16, 2, 44100}},
        WavCase_t{"Pcm16Stereo", WavShape(1, 2, 44100, 16), 4410, {1, 2, 44100, 16, 4, 176400}},
        WavCase_t{"Pcm8Stereo", WavShape(1, 2, 11025, 8), 11025, {1, 2, 11025, 8, 2, 22050}},
        WavCase_t{"FloatIsNotPcm", WavShape(3, 2, 44100, 32), 1000, {3, 2, 44100, 32, 8, 352800}},
        WavCase_t{"ExtensiblePcmIsPcm", Extensible(WavShape(1, 2, 48000, 16)), 4800, {1, 2, 48000, 16, 4, 192000}},
        WavCase_t{"OddChunksAroundTheData", WithExtraChunks(WavShape(1, 1, 8000, 16)), 801, {1, 1, 8000, 16, 2, 16000}}),
    [](const ::testing::TestParamInfo<WavCase_t>& info) { return std::string(info.param.name); });

// --- Generated MP3 files ---------------------------------------------------

struct Mp3Case_t {
    const char* name;
    int channels;
    int rate;
};

void PrintTo(const Mp3Case_t& c, std::ostream* out)
{
    *out << c.name;
}

class GeneratedMp3Format : public ::testing::TestWithParam<Mp3Case_t> {};

// Encodes a one-second tone and checks the stream values. The exact bit rate is the encoder's
// choice, so it is tested for plausibility instead of being compared with a fixed number.
TEST_P(GeneratedMp3Format, ReportsLayer3TagStreamValuesAndBitRate)
{
    const Mp3Case_t& c = GetParam();
    CTempDir dir;
    const std::string path = dir / "sound.mp3";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, Mp3Of(SoundFixtures::Tone(440.0, 1.0, c.rate, c.channels), c.channels, c.rate)));

    CDSMP3Object sound;
    ASSERT_EQ(sound.LoadFile(Wide(path)), 0) << sound.LastError();
    // 0x55 is the registered WAVE tag for MPEG Layer 3.
    EXPECT_EQ(sound.GetFormatTag(), 0x55);
    EXPECT_EQ(sound.GetChannels(), c.channels);
    EXPECT_EQ(sound.GetSamples(), c.rate);
    // Compressed audio has no fixed sample width, so 0 bits and a block of 1 byte are expected.
    EXPECT_EQ(sound.GetBPS(), 0);
    EXPECT_EQ(sound.GetBlockAlign(), 1);
    // A constant bit rate: a whole number of kbit/s from the MPEG tables.
    EXPECT_EQ(sound.GetABPS() * 8 % 1000, 0);
    // These are bytes per second: 1000 is 8 kbit/s and 40000 is 320 kbit/s, the lowest and highest
    // Layer 3 rates.
    EXPECT_GE(sound.GetABPS(), 1000);
    EXPECT_LE(sound.GetABPS(), 40000);
    // The encoder may pad a little, never a whole frame's worth of drift.
    EXPECT_NEAR(sound.Duration(), 1.0, 1152.0 * 2 / c.rate);
}

// 22050 Hz is an MPEG-2 rate while 44100 and 48000 Hz are MPEG-1, so both kinds of stream are
// covered.
INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedMp3Format,
                         ::testing::Values(Mp3Case_t{"Mono22050", 1, 22050}, Mp3Case_t{"Stereo44100", 2, 44100},
                                           Mp3Case_t{"Mono48000", 1, 48000}),
                         [](const ::testing::TestParamInfo<Mp3Case_t>& info) { return std::string(info.param.name); });

// --- Real files --------------------------------------------------------------

struct RealCase_t {
    const char* name;
    const char* file;
    bool mp3;
    Expected_t expected;
    double seconds;
};

void PrintTo(const RealCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class RealSoundFormat : public ::testing::TestWithParam<RealCase_t> {};

TEST_P(RealSoundFormat, ReportsTheFilesOwnValues)
{
    VELLUM_REQUIRE_REALDATA();
    const RealCase_t& c = GetParam();
    auto sound = Make(c.mp3);
    ASSERT_EQ(sound->LoadFile(Wide(std::string(VELLUM_REALDATA_DIR) + "/sound/" + c.file)), 0) << sound->LastError();
    ExpectFormat(*sound, c.expected);
    // Half a millisecond is about 22 frames at 44100 Hz. One MP3 frame too many, 1152 samples or
    // 26 ms, would fail.
    EXPECT_NEAR(sound->Duration(), c.seconds, 0.0005);
}

// Lengths are written as frames over rate so they can be checked by hand: 28 * 1152 / 48000 is
// 0.672 s. For MP3 the last format value is the bit rate in bytes, so 80 kbit/s is 10000 and 64
// kbit/s is 8000.
INSTANTIATE_TEST_SUITE_P(
    Files, RealSoundFormat,
    ::testing::Values(
        RealCase_t{"PlainWav", "cmu_arctic_us_axb_a0005.wav", false, {1, 1, 16000, 16, 2, 32000}, 25041.0 / 16000},
        // 18-byte fmt chunk; ID3 and LIST chunks after the data.
        RealCase_t{"WavWithTrailingChunks", "freesound_75344_neotone_drip2.wav", false, {1, 2, 44100, 16, 4, 176400}, 5005.0 / 44100},
        RealCase_t{"WavFromAnArchive", "wc3map_ReviveNightElf.wav", false, {1, 1, 22050, 16, 2, 44100}, 72063.0 / 22050},
        // 28 frames at 80 kbit/s behind a 16 KB ID3v2 tag, ID3v1 at the end.
        RealCase_t{"Mp3WithId3Tags", "freesound_8000_cfork_cf-fx-bloibb.mp3", true, {0x55, 1, 48000, 0, 1, 10000}, 28 * 1152.0 / 48000},
        // 64 kbit/s; its encoder delay and padding are trimmed to 2 s.
        RealCase_t{"BareMp3", "audioread_test-2.mp3", true, {0x55, 2, 44100, 0, 1, 8000}, 2.0}),
    [](const ::testing::TestParamInfo<RealCase_t>& info) { return std::string(info.param.name); });

// --- Bad input ---------------------------------------------------------------

Bytes GoodWav()
{
    // The bad cases patch this file at fixed offsets and so depend on the plain 44-byte header:
    // fmt chunk at 12 with its size at 16, channels at 22, rate at 24, data chunk at 36 with its
    // size at 40. 4000 samples of 16 bits follow, half a second.
    return SoundFixtures::Wav(SoundFixtures::Ramp(4000, 1), WavShape(1, 1, 8000, 16));
}

Bytes GoodMp3()
{
    return Mp3Of(SoundFixtures::Tone(440.0, 0.5, 22050, 1), 1, 22050);
}

Bytes Cut(Bytes bytes, size_t keep)
{
    // The minimum matters: resize with a larger value would append zeros instead of cutting.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Overwrites bytes in place without changing the length. The offset plus the patch length must
// stay within the input, because the copy does not grow the vector.
Bytes Patched(Bytes bytes, size_t offset, std::vector<unsigned char> patch)
{
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An ID3v2.3 header with the given sync-safe body size, and body bytes.
Bytes Id3(unsigned declared, size_t present)
{
    // Sync-safe means 7 bits per byte with the top bit clear. 100000 is stored as 0, 6, 13, 32,
    // since 6 * 16384 + 13 * 128 + 32 = 100000.
    Bytes tag = {'I', 'D', '3', 3, 0, 0,
                 static_cast<unsigned char>((declared >> 21) & 0x7F), static_cast<unsigned char>((declared >> 14) & 0x7F),
                 static_cast<unsigned char>((declared >> 7) & 0x7F), static_cast<unsigned char>(declared & 0x7F)};
    // The declared and the real body size are separate arguments so that a tag can claim more than
    // it holds. The 10 is the length of the header above.
    tag.resize(10 + present, 0);
    return tag;
}

Bytes Noise(size_t size)
{
    Bytes bytes(size);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    unsigned state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after short
        // periods.
        b = static_cast<unsigned char>(state >> 16);
    }
    return bytes;
}

struct BadCase_t {
    const char* name;
    bool mp3;
    // A function and not the bytes themselves, so the input is built while its own test runs. An
    // encoder failure in Mp3Of is then reported against that test and not during registration.
    std::function<Bytes()> bytes;
};

void PrintTo(const BadCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class BadSound : public ::testing::TestWithParam<BadCase_t> {};

// Whatever is wrong with the file, the object must end up in one state: an error message, not
// ready, zero in the format fields and the duration, and a failure code from each playback call.
TEST_P(BadSound, IsRefusedAndLeavesNothingToPlay)
{
    const BadCase_t& c = GetParam();
    CTempDir dir;
    const std::string path = dir / (c.mp3 ? "bad.mp3" : "bad.wav");
    ASSERT_TRUE(SoundFixtures::WriteFile(path, c.bytes()));

    auto sound = Make(c.mp3);
    EXPECT_NE(sound->LoadFile(Wide(path)), 0);
    EXPECT_FALSE(sound->LastError().empty());
    EXPECT_FALSE(sound->IsReady());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Duration(), 0.0);
    // A loader that read the fmt chunk before finding the damage must not leave those values
    // behind.
    ExpectFormat(*sound, {0, 0, 0, 0, 0, 0});
    // Nothing is loaded, so nothing reaches for an audio device either.
    EXPECT_NE(sound->Play(), 0);
    EXPECT_NE(sound->Pause(), 0);
    EXPECT_NE(sound->Stop(), 0);
    EXPECT_NE(sound->SetPlayPos(100), 0);
    EXPECT_FALSE(sound->IsPlaying());
}

// F0 FF FF 7F is the little-endian size 0x7FFFFFF0, close enough to the 32-bit signed limit that
// adding an offset could overflow. 2C 01 is 300 channels. A cut at 30 falls inside the fmt chunk,
// whose body starts at 20 and needs 16 bytes for PCM, so a size of 8 is too short. The tag
// claiming 100000 bytes is longer than the half second of MP3 behind it, and 0x80 sets a top bit
// that a sync-safe size must keep clear.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSound,
    ::testing::Values(
        BadCase_t{"EmptyWav", false, [] { return Bytes(); }},
        BadCase_t{"EmptyMp3", true, [] { return Bytes(); }},
        BadCase_t{"TextAsWav", false, [] { return SoundFixtures::Bytes("just some text, not a sound\n"); }},
        BadCase_t{"TextAsMp3", true, [] { return SoundFixtures::Bytes("just some text, not a sound\n"); }},
        BadCase_t{"NoiseAsWav", false, [] { return Noise(5000); }},
        BadCase_t{"NoiseAsMp3", true, [] { return Noise(5000); }},
        BadCase_t{"WavCutInItsHeader", false, [] { return Cut(GoodWav(), 30); }},
        BadCase_t{"WavCutInItsData", false, [] { return Cut(GoodWav(), GoodWav().size() - 100); }},
        BadCase_t{"WavDataSizePastTheEnd", false, [] { return Patched(GoodWav(), 40, {0xF0, 0xFF, 0xFF, 0x7F}); }},
        BadCase_t{"WavFmtSizePastTheEnd", false, [] { return Patched(GoodWav(), 16, {0xF0, 0xFF, 0xFF, 0x7F}); }},
        BadCase_t{"WavFmtTooShort", false, [] { return Patched(GoodWav(), 12, {'f', 'm', 't', ' ', 8, 0, 0, 0}); }},
        BadCase_t{"WavWithoutFmt", false, [] { return Patched(GoodWav(), 12, {'j', 'u', 'n', 'k'}); }},
        BadCase_t{"WavWithoutData", false, [] { return Patched(GoodWav(), 36, {'j', 'u', 'n', 'k'}); }},
        BadCase_t{"WavWithNoSamples", false, [] { return SoundFixtures::Wav({}, WavShape(1, 1, 8000, 16)); }},
        BadCase_t{"WavWithZeroChannels", false, [] { return Patched(GoodWav(), 22, {0, 0}); }},
        BadCase_t{"WavWith300Channels", false, [] { return Patched(GoodWav(), 22, {0x2C, 0x01}); }},
        BadCase_t{"WavWithZeroRate", false, [] { return Patched(GoodWav(), 24, {0, 0, 0, 0}); }},
        BadCase_t{"Mp3LabelledWav", false, [] { return GoodMp3(); }},
        BadCase_t{"WavLabelledMp3", true, [] { return GoodWav(); }},
        BadCase_t{"Mp3CutInAFrame", true, [] { return Cut(GoodMp3(), GoodMp3().size() - 37); }},
        BadCase_t{"Mp3CutInItsFirstFrame", true, [] { return Cut(GoodMp3(), 100); }},
        BadCase_t{"Mp3TagRunsPastTheEnd", true, [] { return Concat(Id3(100000, 50), GoodMp3()); }},
        BadCase_t{"Mp3TagWithBrokenSize", true, [] { return Patched(Concat(Id3(20, 20), GoodMp3()), 6, {0x80}); }},
        BadCase_t{"Mp3OnlyATag", true, [] { return Id3(200, 200); }}),
    [](const ::testing::TestParamInfo<BadCase_t>& info) { return std::string(info.param.name); });

TEST(BadSoundPath, MissingFilesDirectoriesAndEmptyPathsAreRefused)
{
    CTempDir dir;
    // In turn a file that does not exist, a directory, which can exist without being a readable
    // sound, and an empty path. Both classes get fresh objects for each.
    for (const std::string& path : {dir / "missing.wav", dir.Path(), std::string()}) {
        CDSWaveObject wave;
        EXPECT_NE(wave.LoadFile(Wide(path)), 0) << path;
        EXPECT_FALSE(wave.IsReady());
        CDSMP3Object mp3;
        EXPECT_NE(mp3.LoadFile(Wide(path)), 0) << path;
        EXPECT_FALSE(mp3.IsReady());
    }
}

TEST(BadSoundPath, ANulInsideTheWidePathDoesNotLoadTheFileBeforeIt)
{
    CTempDir dir;
    const std::string path = dir / "a.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, GoodWav()));
    std::wstring wide = Wide(path);
    // A wstring keeps the NUL as an ordinary character, but a C string ends there. A loader
    // passing the path on as a C string would open a.wav, which exists and is valid, and so would
    // wrongly succeed.
    wide += L'\0';
    wide += L"x.wav";
    CDSWaveObject sound;
    EXPECT_NE(sound.LoadFile(wide), 0);
    EXPECT_FALSE(sound.IsReady());
}

TEST(SoundReload, AFailedLoadDropsTheSoundLoadedBefore)
{
    CTempDir dir;
    const std::string good = dir / "good.wav";
    const std::string bad = dir / "bad.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(good, GoodWav()));
    ASSERT_TRUE(SoundFixtures::WriteFile(bad, Cut(GoodWav(), 30)));
    CDSWaveObject sound;
    ASSERT_EQ(sound.LoadFile(Wide(good)), 0);
    ASSERT_TRUE(sound.IsReady());
    // The same object is used again, so the good sound's channels and duration would still be
    // visible if the failed load did not clear them.
    EXPECT_NE(sound.LoadFile(Wide(bad)), 0);
    EXPECT_FALSE(sound.IsReady());
    EXPECT_EQ(sound.GetChannels(), 0);
    EXPECT_EQ(sound.Duration(), 0.0);
}

TEST(SoundLoad, TheFileMayBeDeletedRightAfterLoading)
{
    CTempDir dir;
    const std::string path = dir / "gone.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, GoodWav()));
    CDSWaveObject sound;
    ASSERT_EQ(sound.LoadFile(Wide(path)), 0);
    // The samples must already be in memory, as nothing is left to read them from later.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(sound.IsReady());
    EXPECT_EQ(sound.GetFrameCount(), 4000u);
    EXPECT_DOUBLE_EQ(sound.Duration(), 0.5);
}

// --- Wide paths --------------------------------------------------------------

// Sets the character type locale for one test and restores it afterwards.
class CCtypeLocale {
public:
    // Calling setlocale with a null name just queries the current locale. The result is copied
    // into a string because a later setlocale call may overwrite the returned buffer.
    explicit CCtypeLocale(const char* name) : saved(std::setlocale(LC_CTYPE, nullptr)), ok(std::setlocale(LC_CTYPE, name) != nullptr) {}
    // Runs on the skip path too, so a locale change does not leak into the next test.
    ~CCtypeLocale() { std::setlocale(LC_CTYPE, saved.c_str()); }
    bool Ok() const { return ok; }

private:
    // Must stay declared before ok: members are initialized in declaration order, and the old
    // locale has to be read before the new one is set.
    std::string saved;
    bool ok;
};

class WidePath : public ::testing::TestWithParam<const char*> {};

// The file is created under its UTF-8 name and opened through the wide one, so the conversion has
// to produce the same bytes: U+00E4 becomes C3 A4 and U+20AC becomes E2 82 AC.
TEST_P(WidePath, NonAsciiNamesFindTheirUtf8File)
{
    CCtypeLocale locale(GetParam());
    // A failed setlocale leaves the locale as it was, so going on would test the wrong one.
    if (!locale.Ok())
        GTEST_SKIP() << "locale " << GetParam() << " not installed";
    CTempDir dir;
    // "Klänge-€.wav" in UTF-8 on disk.
    ASSERT_TRUE(SoundFixtures::WriteFile(dir / "Kl\xC3\xA4nge-\xE2\x82\xAC.wav", GoodWav()));
    CDSWaveObject sound;
    EXPECT_EQ(sound.LoadFile(Wide(dir.Path()) + L"/Kl\u00E4nge-\u20AC.wav"), 0) << sound.LastError();
    EXPECT_TRUE(sound.IsReady());
}

// In the C locale the wide name cannot be expressed, so UTF-8 is the fallback.
INSTANTIATE_TEST_SUITE_P(Locales, WidePath, ::testing::Values("C.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // C.UTF-8 contains a dot and a hyphen, which gtest names may not, so
                             // the names are spelled out.
                             return std::string(info.param) == "C" ? std::string("CLocale") : std::string("Utf8Locale");
                         });

// --- Volume mapping ----------------------------------------------------------

struct VolumeCase_t {
    // In hundredths of a decibel, so -600 is -6 dB.
    long volume;
    double gain;
};

void PrintTo(const VolumeCase_t& c, std::ostream* out)
{
    *out << c.volume;
}

class VolumeMapping : public ::testing::TestWithParam<VolumeCase_t> {};

// Within the range the gain is 10^(volume / 2000): -600 gives 10^-0.3, about 0.501187, and -2000
// gives 0.1.
TEST_P(VolumeMapping, HundredthsOfADecibelBecomeAGain)
{
    EXPECT_NEAR(CDSoundObject::VolumeGain(GetParam().volume), GetParam().gain, 1e-9);
}

// The formula would give 0.00001 at -10000, yet the expected gain is exactly 0, true silence. The
// row at -9999 shows that the step to 0 comes right at the limit, and the 1e-9 tolerance is fine
// enough to tell the two apart.
INSTANTIATE_TEST_SUITE_P(Levels, VolumeMapping,
                         ::testing::Values(VolumeCase_t{0, 1.0}, VolumeCase_t{-600, 0.501187233627},
                                           VolumeCase_t{-2000, 0.1}, VolumeCase_t{-4000, 0.01},
                                           VolumeCase_t{-9999, 1.0011519e-5}, VolumeCase_t{-10000, 0.0},
                                           // Outside the range: clamped, never louder than full.
                                           VolumeCase_t{-20000, 0.0}, VolumeCase_t{500, 1.0}));

} // namespace
