// `vellum soundinfo`: the page's six format lines and the duration, from a
// decode that needs no audio device.
#include "ProgramRun.h"
#include "SoundFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include "RealData.h"

namespace {

class SoundInfoCli : public ::testing::Test {
protected:
    // Runs "vellum soundinfo ARGS...".
    ProgramResult_t SoundInfo(std::vector<std::string> args)
    {
        args.insert(args.begin(), "soundinfo");
        ProgramOptions_t options;
        // No audio driver at all: the command must not try to open one.
        options.env = {{"SDL_AUDIODRIVER", "no-such-driver"}};
        last = RunVellum(args, options);
        return last;
    }
    std::string Stderr() const { return last.err; }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = dir / name;
        EXPECT_TRUE(SoundFixtures::WriteFile(path, bytes));
        return path;
    }

    CTempDir dir;
    ProgramResult_t last;
};

std::vector<unsigned char> ToneWav()
{
    SoundFixtures::WavSpec_t shape;
    shape.channels = 1;
    shape.rate = 22050;
    return SoundFixtures::Wav(SoundFixtures::Tone(440.0, 1.2, 22050, 1), shape);
}

TEST_F(SoundInfoCli, AWavPrintsPcmAndItsFmtValuesThenTheDuration)
{
    const auto result = SoundInfo({Write("Tone.wav", ToneWav())});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "WaveFormatTag:PCM\nChannels:1\nSamplesPerSec:22050\nBitsPerSample:16\nBlockAlign:2\n"
              "AvgBytesPerSec:44100\nDuration:1.200\n");
    EXPECT_EQ(Stderr(), "");
}

TEST_F(SoundInfoCli, AnMp3IsUnknownToThePageAndGivesItsBitRate)
{
    std::vector<unsigned char> mp3;
    std::string error;
    ASSERT_TRUE(SoundFixtures::Mp3(SoundFixtures::Tone(440.0, 0.5, 44100, 2), 2, 44100, mp3, &error)) << error;
    // The letter case of the suffix does not matter here.
    const auto result = SoundInfo({Write("Chime.MP3", mp3)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.substr(0, result.out.find("AvgBytesPerSec:")),
              "WaveFormatTag:Unknown\nChannels:2\nSamplesPerSec:44100\nBitsPerSample:0\nBlockAlign:1\n");
    EXPECT_NE(result.out.find("\nDuration:0.5"), std::string::npos) << result.out;
}

TEST_F(SoundInfoCli, TheDecodersNotesOnDamagedFramesStayOffStderr)
{
    std::vector<unsigned char> mp3;
    std::string error;
    ASSERT_TRUE(SoundFixtures::Mp3(SoundFixtures::Tone(440.0, 0.5, 44100, 2), 2, 44100, mp3, &error)) << error;
    const std::string junk = "\xFF\xE8\xFF\xFFJUNKJUNK";
    mp3.insert(mp3.begin() + static_cast<std::ptrdiff_t>(mp3.size() / 2), junk.begin(), junk.end());
    const auto result = SoundInfo({Write("damaged.mp3", mp3)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Stderr(), "");
}

TEST_F(SoundInfoCli, RealFilesPrintTheirOwnValues)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string dirPath = std::string(VELLUM_REALDATA_DIR) + "/sound/";
    const auto wav = SoundInfo({dirPath + "freesound_75344_neotone_drip2.wav"});
    EXPECT_EQ(wav.exitCode, 0);
    EXPECT_EQ(wav.out,
              "WaveFormatTag:PCM\nChannels:2\nSamplesPerSec:44100\nBitsPerSample:16\nBlockAlign:4\n"
              "AvgBytesPerSec:176400\nDuration:0.113\n");
    const auto mp3 = SoundInfo({dirPath + "freesound_8000_cfork_cf-fx-bloibb.mp3"});
    EXPECT_EQ(mp3.exitCode, 0);
    EXPECT_EQ(mp3.out,
              "WaveFormatTag:Unknown\nChannels:1\nSamplesPerSec:48000\nBitsPerSample:0\nBlockAlign:1\n"
              "AvgBytesPerSec:10000\nDuration:0.672\n");
}

TEST_F(SoundInfoCli, ANameWithAnotherSuffixIsReadByItsContent)
{
    const auto result = SoundInfo({Write("tone.snd", ToneWav())});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.substr(0, 18), "WaveFormatTag:PCM\n");
}

struct FailCase_t {
    const char* name;
    const char* file;
    std::vector<unsigned char> (*bytes)();
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class SoundInfoFailure : public SoundInfoCli, public ::testing::WithParamInterface<FailCase_t> {};

TEST_P(SoundInfoFailure, ExitsWithOneLineOnStderr)
{
    const FailCase_t& c = GetParam();
    const std::string path = c.bytes ? Write(c.file, c.bytes()) : dir / c.file;
    const auto result = SoundInfo({path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    const std::string err = Stderr();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.rfind("vellum: soundinfo: ", 0), 0u) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundInfoFailure,
    ::testing::Values(FailCase_t{"Missing", "missing.wav", nullptr},
                      FailCase_t{"Empty", "empty.wav", [] { return std::vector<unsigned char>(); }},
                      FailCase_t{"Truncated", "cut.wav", [] { auto b = ToneWav(); b.resize(b.size() / 2); return b; }},
                      FailCase_t{"WavNamedMp3", "tone.mp3", ToneWav},
                      FailCase_t{"TextWithoutSuffix", "notes", [] { return SoundFixtures::Bytes("hello\n"); }}),
    [](const ::testing::TestParamInfo<FailCase_t>& info) { return std::string(info.param.name); });

TEST_F(SoundInfoCli, UsageErrorsAndHelp)
{
    EXPECT_EQ(SoundInfo({}).exitCode, 2);
    EXPECT_NE(Stderr().find("usage: vellum soundinfo"), std::string::npos);
    EXPECT_EQ(SoundInfo({"a.wav", "b.wav"}).exitCode, 2);
    EXPECT_EQ(SoundInfo({"--bogus", "a.wav"}).exitCode, 2);
    const auto help = SoundInfo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: vellum soundinfo PATH", 0), 0u);
}

} // namespace
