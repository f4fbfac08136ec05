// Playback through SDL's disk audio driver: the file the driver writes holds
// exactly the samples that reached the device.
#include "DSMP3Object.h"
#include "DSWaveObject.h"
#include "DiskAudio.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sndfile.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using SoundFixtures::WavShape;
using SoundFixtures::WavSpec_t;

// Plays generated WAV and MP3 files through the sound classes and compares what SDL's disk driver
// wrote with the samples that went in. A typical test builds a CDiskAudio, writes a file into its
// directory, loads and plays it, waits for the end and then reads the output. The CDiskAudio has
// to come before the first Play, because it sets the environment variables SDL reads. The sound
// usually lives in an inner block, so its destructor closes the device before Output reads the
// file. Comparisons drop silent frames or search for an unbroken run, since the device adds
// silence around the sound.
std::wstring Wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// Loads a generated WAV of Ramp samples into sound and returns the samples.
std::vector<int16_t> LoadRamp(CDSoundObject& sound, const CDiskAudio& audio, size_t frames, int channels, int rate)
{
    const std::vector<int16_t> samples = SoundFixtures::Ramp(frames, channels);
    const std::string path = audio.Dir() / "ramp.wav";
    // EXPECT is used here because gtest's ASSERT macros need a function returning void. A failed
    // write or load is therefore reported, but the calling test carries on.
    EXPECT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(samples, WavShape(1, channels, rate, 16))));
    EXPECT_EQ(sound.LoadFile(Wide(path)), 0) << sound.LastError();
    return samples;
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// --- Every sample of a WAV reaches the device --------------------------------

struct PlayCase_t {
    const char* name;
    WavSpec_t shape;
    // What the device should get for a source sample.
    int16_t (*expected)(int16_t);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlayCase_t& c, std::ostream* out)
{
    *out << c.name;
}

int16_t Same(int16_t s)
{
    return s;
}

// Models what an 8-bit file keeps of a 16-bit sample: the high byte, scaled back up. 1000 >> 8 is
// 3, which gives 768; -1 >> 8 is -1, which gives -256. Inputs from 0 to 255 become 0, so the
// expected data can itself hold silent frames.
int16_t EightBit(int16_t s)
{
    return static_cast<int16_t>((s >> 8) * 256);
}

class WavPlayback : public ::testing::TestWithParam<PlayCase_t> {};

// Plays half a second of Ramp samples in the file format of the case. The case's expected function
// turns each source sample into what the device should get, so lossless and 8-bit formats share
// one test body.
TEST_P(WavPlayback, TheDeviceGetsTheFilesSamplesInOrder)
{
    const PlayCase_t& c = GetParam();
    CDiskAudio audio;
    // Integer division: 8000 Hz gives 4000 frames, 11025 Hz gives 5512.
    const std::vector<int16_t> source = SoundFixtures::Ramp(static_cast<size_t>(c.shape.rate / 2), c.shape.channels);
    std::vector<int16_t> expected;
    for (int16_t s : source)
        expected.push_back(c.expected(s));
    const std::string path = audio.Dir() / "sound.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(source, c.shape)));
    {
        // The block ends the sound's life before the output is read. Reading earlier could miss
        // samples the open device has yet to write.
        CDSWaveObject sound;
        ASSERT_EQ(sound.Init(nullptr), 0) << sound.LastError();
        ASSERT_EQ(sound.LoadFile(Wide(path)), 0) << sound.LastError();
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    const std::vector<int16_t> output = audio.Output();
    // The run proves order and continuity, the count after it that no other sound was written.
    // Silence is stripped from both sides of that count because 8-bit rounding can leave zero
    // frames inside the expected data too.
    EXPECT_TRUE(ContainsRun(output, expected, c.shape.channels));
    // Nothing but silence around the sound.
    EXPECT_EQ(WithoutSilence(output, c.shape.channels).size(), WithoutSilence(expected, c.shape.channels).size());
}

// Works on its own copy of the shape and sets both flags, so a single case covers the extensible
// fmt chunk and extra chunks together.
WavSpec_t Extensible(WavSpec_t shape)
{
    shape.extensible = true;
    shape.extraChunks = true;
    return shape;
}

// The name becomes part of the gtest test name, so it must be unique in this list and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Formats, WavPlayback,
                         ::testing::Values(PlayCase_t{"Pcm16Mono8000", WavShape(1, 1, 8000, 16), Same},
                                           PlayCase_t{"Pcm16Stereo44100", WavShape(1, 2, 44100, 16), Same},
                                           PlayCase_t{"Pcm8Stereo11025", WavShape(1, 2, 11025, 8), EightBit},
                                           // Floats s/32768 come back as the very same integers.
                                           PlayCase_t{"FloatMono22050", WavShape(3, 1, 22050, 32), Same},
                                           PlayCase_t{"ExtensibleWithChunks", Extensible(WavShape(1, 2, 16000, 16)), Same}),
                         [](const ::testing::TestParamInfo<PlayCase_t>& info) { return std::string(info.param.name); });

// --- MP3: what reaches the device is the decoded stream ---------------------

std::vector<int16_t> DecodeWithLibsndfile(const std::string& path, int& channels)
{
    // libsndfile wants the format field to be 0 when a file is opened for reading; the zeroed
    // struct sees to that.
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // On failure the function returns an empty vector and leaves channels untouched. The caller
    // starts it at 0, so its channel check then stops the test.
    EXPECT_NE(file, nullptr);
    std::vector<int16_t> samples;
    if (!file)
        return samples;
    channels = info.channels;
    // sf_readf_short counts frames, not samples, so 4096 stereo frames need room for 8192 values.
    std::vector<int16_t> chunk(4096 * static_cast<size_t>(info.channels));
    sf_count_t got;
    // The last read usually fills part of the chunk, so got * channels values are kept and older
    // data behind them is left out. 0 frames marks the end.
    while ((got = sf_readf_short(file, chunk.data(), 4096)) > 0)
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(file);
    return samples;
}

// Root mean square, a measure of loudness that ignores phase and so tolerates a shift by the
// codec. For 3 and -4 it is sqrt(25 / 2), about 3.54. An empty input gives 0 instead of a division
// by zero.
double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The parameter is the channel count.
class Mp3Playback : public ::testing::TestWithParam<int> {};

// MP3 is lossy, so the tone cannot be compared sample by sample. libsndfile decodes the same file
// as a reference: that stream is first checked loosely against the tone, then the device output
// must contain it exactly.
TEST_P(Mp3Playback, TheDeviceGetsTheDecodedStreamOfTheTone)
{
    const int channels = GetParam();
    const int rate = 44100;
    CDiskAudio audio;
    // 0.6 s at 44100 Hz is 26460 frames, twice as many samples for stereo.
    const std::vector<int16_t> tone = SoundFixtures::Tone(1000.0, 0.6, rate, channels);
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(SoundFixtures::Mp3(tone, channels, rate, bytes, &error)) << error;
    const std::string path = audio.Dir() / "tone.mp3";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, bytes));
    int decodedChannels = 0;
    const std::vector<int16_t> decoded = DecodeWithLibsndfile(path, decodedChannels);
    ASSERT_EQ(decodedChannels, channels);
    // The decoded stream is the tone again, give or take the codec's loss.
    EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(tone.size()), 2.0 * 1152 * channels);
    // A decoder returning silence of the right length would pass the size check, so the level must
    // match as well, within 10 percent.
    EXPECT_NEAR(Rms(decoded), Rms(tone), 0.1 * Rms(tone));
    {
        CDSMP3Object sound;
        ASSERT_EQ(sound.Init(nullptr), 0) << sound.LastError();
        ASSERT_EQ(sound.LoadFile(Wide(path)), 0) << sound.LastError();
        ASSERT_EQ(std::remove(path.c_str()), 0);   // decoded whole: the file is no longer needed
        // GetFrameCount counts frames while decoded holds interleaved samples, hence the factor.
        EXPECT_EQ(sound.GetFrameCount() * static_cast<size_t>(channels), decoded.size());
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    // The decoded stream may contain silent frames of its own, so it is searched for as a run and
    // not compared after stripping silence.
    EXPECT_TRUE(ContainsRun(audio.Output(), decoded, channels));
}

INSTANTIATE_TEST_SUITE_P(Channels, Mp3Playback, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "Mono" : "Stereo"; });

// --- Volume ------------------------------------------------------------------

class VolumePlayback : public ::testing::TestWithParam<long> {};

// Computes the scaled samples itself, finds where they begin in the output and allows a difference
// of one step per sample. The gain comes from VolumeGain, whose values the VolumeMapping tests
// check.
TEST_P(VolumePlayback, TheDeviceGetsTheSamplesScaledByTheGain)
{
    const long volume = GetParam();
    const double gain = CDSoundObject::VolumeGain(volume);
    CDiskAudio audio;
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        // There is no Init call before Play here, so this also covers a sound that is loaded and
        // played straight away.
        source = LoadRamp(sound, audio, 4000, 1, 8000);
        sound.SetVolume(volume);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    const std::vector<int16_t> output = audio.Output();
    // At -10000 the gain is 0 and there is no first sound to line up on, so the output just has to
    // be silent.
    if (gain == 0.0) {
        EXPECT_TRUE(WithoutSilence(output, 1).empty());
        return;
    }
    std::vector<int> expected;
    for (int16_t s : source)
        expected.push_back(static_cast<int>(std::lround(s * gain)));
    // Line the two up on their first sound: the device plays silence before.
    const size_t lead = static_cast<size_t>(std::find_if(expected.begin(), expected.end(), [](int s) { return s != 0; }) - expected.begin());
    // Quiet samples at the start of the ramp can round to 0 and look like the device's own
    // silence, so lead counts them. With lead 2 and the first sound at index 500, the ramp starts
    // at index 498.
    const size_t first = static_cast<size_t>(std::find_if(output.begin(), output.end(), [](int16_t s) { return s != 0; }) - output.begin());
    // Both are unsigned, so without this check the subtraction below could wrap to a huge index.
    ASSERT_GE(first, lead);
    const size_t start = first - lead;
    // Keeps the loop below inside the output.
    ASSERT_GE(output.size() - start, source.size());
    int worst = 0;
    for (size_t i = 0; i < source.size(); ++i)
        worst = std::max(worst, std::abs(output[start + i] - expected[i]));
    // One step of slack, because the player may round a scaled sample differently from lround.
    EXPECT_LE(worst, 1);
}

// A minus sign is not allowed in a gtest name, so -600 becomes Minus600 and 0 becomes Minus0.
INSTANTIATE_TEST_SUITE_P(Levels, VolumePlayback, ::testing::Values(0L, -600L, -2000L, -10000L),
                         [](const ::testing::TestParamInfo<long>& info) { return "Minus" + std::to_string(-info.param); });

// Sets the volume before any file is loaded. At -10000 the gain is 0, so a load that reset the
// volume would show up as non-silent output.
TEST(VolumeChanges, ASoundLoadedAfterSetVolumeKeepsTheVolume)
{
    CDiskAudio audio;
    {
        CDSWaveObject sound;
        sound.SetVolume(-10000);
        LoadRamp(sound, audio, 2000, 1, 8000);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    EXPECT_TRUE(WithoutSilence(audio.Output(), 1).empty());
}

// --- Pause, stop, position ---------------------------------------------------

TEST(PauseToggle, PauseHoldsThePositionAndPlayResumesWithoutLosingASample)
{
    CDiskAudio audio(true);   // real time, so there is time to pause midway
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        ASSERT_EQ(sound.Init(nullptr), 0) << sound.LastError();
        source = LoadRamp(sound, audio, 12000, 1, 8000);   // 1.5 s
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        EXPECT_TRUE(sound.IsPlaying());
        ASSERT_TRUE(WaitUntilStarted(sound));
        // 100 ms is far from the 1.5 s end, so the pause lands in the middle of the sound.
        Sleep(100);

        ASSERT_EQ(sound.Pause(), 0);
        EXPECT_FALSE(sound.IsPlaying());
        const unsigned int held = sound.GetPlayPos();
        EXPECT_GT(held, 0u);
        EXPECT_LT(held, 1500u);
        // A position still moving would gain about 250 ms here, as the device runs in real time.
        Sleep(250);
        EXPECT_EQ(sound.GetPlayPos(), held);
        // Pausing again changes nothing.
        EXPECT_EQ(sound.Pause(), 0);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(sound.GetPlayPos(), held);

        ASSERT_EQ(sound.Play(), 0);
        EXPECT_TRUE(sound.IsPlaying());
        ASSERT_TRUE(WaitUntilDone(sound));
        // 12000 frames at 8000 Hz are 1500 ms; the position stays at the end once the sound has
        // finished.
        EXPECT_EQ(sound.GetPlayPos(), 1500u);
    }
    // The pause shows as silence in the middle; the sound itself is whole.
    EXPECT_EQ(WithoutSilence(audio.Output(), 1), source);
}

TEST(StopRewinds, StopGoesBackToTheStartAndPlayThenStartsOver)
{
    CDiskAudio audio(true);
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        source = LoadRamp(sound, audio, 4000, 1, 8000);   // 0.5 s
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        // Stop must come after some samples were played, or the output could not be longer than
        // the source below.
        ASSERT_TRUE(WaitUntilStarted(sound));
        ASSERT_EQ(sound.Stop(), 0);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(sound.GetPlayPos(), 0u);
        ASSERT_EQ(sound.Play(), 0);
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    const std::vector<int16_t> output = WithoutSilence(audio.Output(), 1);
    // A partial run, then the whole sound from its first sample.
    ASSERT_GT(output.size(), source.size());
    // The length of the partial run depends on timing, so the comparison takes the last 4000
    // samples, which belong to the second Play.
    const std::vector<int16_t> tail(output.end() - static_cast<std::ptrdiff_t>(source.size()), output.end());
    EXPECT_EQ(tail, source);
    EXPECT_EQ(output[0], source[0]);
}

TEST(PlayPosition, PlayingStartsFromTheMillisecondSet)
{
    CDiskAudio audio;
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        source = LoadRamp(sound, audio, 8000, 1, 8000);
        ASSERT_EQ(sound.SetPlayPos(250), 0);
        EXPECT_EQ(sound.GetPlayPos(), 250u);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    // 250 ms at 8000 Hz is frame 2000, so the first 2000 samples must be missing from the output.
    EXPECT_EQ(WithoutSilence(audio.Output(), 1), std::vector<int16_t>(source.begin() + 2000, source.end()));
}

TEST(PlayPosition, APositionPastTheEndMeansTheEndAndPlayStartsOver)
{
    CDiskAudio audio;
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        source = LoadRamp(sound, audio, 2000, 1, 8000);
        // 4000000000 ms at 8000 Hz would be frame 32000000000, which does not fit in 32 bits. The
        // position must still end up at the end of the sound: 2000 frames, or 250 ms.
        ASSERT_EQ(sound.SetPlayPos(4000000000u), 0);
        EXPECT_EQ(sound.GetPlayPos(), 250u);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
        EXPECT_EQ(sound.GetPlayPos(), 250u);
        // After the end, Play plays the sound again from its start.
        ASSERT_EQ(sound.Play(), 0);
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    // The first Play found the position at the end and started over, and so did the second, so the
    // whole sound appears twice.
    std::vector<int16_t> twice = source;
    twice.insert(twice.end(), source.begin(), source.end());
    EXPECT_EQ(WithoutSilence(audio.Output(), 1), twice);
}

TEST(PlayPosition, SeekingWhilePlayingJumpsThere)
{
    CDiskAudio audio(true);
    std::vector<int16_t> source;
    {
        CDSWaveObject sound;
        source = LoadRamp(sound, audio, 16000, 1, 8000);   // 2 s
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        Sleep(100);
        // 1750 ms is frame 14000 of 16000, which leaves 2000 frames, a quarter of a second, to
        // play.
        ASSERT_EQ(sound.SetPlayPos(1750), 0);
        EXPECT_TRUE(sound.IsPlaying());
        ASSERT_TRUE(WaitUntilDone(sound, 5.0));
    }
    const std::vector<int16_t> output = WithoutSilence(audio.Output(), 1);
    // Less than the whole sound played, and it ended with its last quarter second.
    EXPECT_LT(output.size(), 8000u);
    const std::vector<int16_t> last(source.begin() + 14000, source.end());
    ASSERT_GE(output.size(), last.size());
    // How much was played before the jump depends on timing, so just the tail is compared.
    EXPECT_EQ(std::vector<int16_t>(output.end() - static_cast<std::ptrdiff_t>(last.size()), output.end()), last);
}

// --- Several sounds, reloads, and no device ----------------------------------

TEST(SeveralSounds, TwoSoundsPlayAtOnceAndOneEndingLeavesTheOtherPlaying)
{
    CDiskAudio audio(true);
    std::vector<int16_t> second;
    {
        // Held by pointer so that it can be destroyed while the other sound is still playing.
        auto first = std::unique_ptr<CDSWaveObject>(new CDSWaveObject());
        ASSERT_EQ(first->Init(nullptr), 0);
        LoadRamp(*first, audio, 8000, 1, 8000);
        // Route comes before each Play because the file name is read when a device opens. Separate
        // names keep the two devices from writing into one file.
        audio.Route("first.raw", true);
        ASSERT_EQ(first->Play(), 0) << first->LastError();

        CDSWaveObject other;
        ASSERT_EQ(other.Init(nullptr), 0);
        second = SoundFixtures::Ramp(6000, 2);
        const std::string path = audio.Dir() / "second.wav";
        ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(second, WavShape(1, 2, 16000, 16))));
        ASSERT_EQ(other.LoadFile(Wide(path)), 0);
        audio.Route("second.raw", true);
        ASSERT_EQ(other.Play(), 0) << other.LastError();

        // Both sounds are still running after 50 ms: the first lasts 1 s, the other 6000 / 16000 =
        // 0.375 s.
        Sleep(50);
        EXPECT_TRUE(first->IsPlaying());
        first.reset();   // closes its device; the audio subsystem stays up
        EXPECT_TRUE(other.IsPlaying());
        ASSERT_TRUE(WaitUntilDone(other, 5.0));
    }
    EXPECT_EQ(WithoutSilence(audio.Output("second.raw"), 2), second);
}

TEST(SeveralSounds, ReloadingWhilePlayingSwitchesToTheNewSound)
{
    CDiskAudio audio;
    std::vector<int16_t> stereo;
    {
        CDSWaveObject sound;
        // Mono at 8000 Hz, while the replacement is stereo at 22050 Hz, so the reload has to
        // change the device format too.
        LoadRamp(sound, audio, 40000, 1, 8000);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        stereo = SoundFixtures::Ramp(3000, 2);
        const std::string path = audio.Dir() / "stereo.wav";
        ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(stereo, WavShape(1, 2, 22050, 16))));
        // Set before the reload, so that the device opened for the new sound writes to its own
        // file.
        audio.Route("stereo.raw");
        ASSERT_EQ(sound.LoadFile(Wide(path)), 0);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(sound.GetChannels(), 2);
        ASSERT_EQ(sound.Play(), 0) << sound.LastError();
        ASSERT_TRUE(WaitUntilDone(sound));
    }
    EXPECT_EQ(WithoutSilence(audio.Output("stereo.raw"), 2), stereo);
}

// Calls the setters and getters from the test's thread while SDL pulls samples on its audio
// thread.
TEST(SettersWhilePlaying, VolumePositionAndPauseFromAnotherThreadAreSafe)
{
    CDiskAudio audio;
    // Declared after audio, so it is destroyed first and its device is closed before the directory
    // object goes.
    CDSWaveObject sound;
    LoadRamp(sound, audio, 80000, 2, 8000);
    ASSERT_EQ(sound.Play(), 0) << sound.LastError();
    for (int i = 0; i < 2000; ++i) {
        sound.SetVolume(-(i % 10001));
        // 80000 frames at 8000 Hz are 10000 ms, so the remainder keeps each position inside the
        // sound.
        sound.SetPlayPos(static_cast<unsigned int>(i * 7 % 10000));
        if (i % 3 == 0)
            sound.Pause();
        else
            sound.Play();
        (void)sound.IsPlaying();
        (void)sound.GetPlayPos();
    }
    // The last round, i = 1999, calls Play (1999 % 3 is 1), so Stop follows a request to play.
    EXPECT_EQ(sound.Stop(), 0);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(sound.GetPlayPos(), 0u);
}

TEST(NoAudioDevice, InitAndPlayFailCleanlyWhileLoadingStillWorks)
{
    // A plain CTempDir, since a CDiskAudio would select the disk driver and a device would be
    // available.
    CTempDir dir;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string path = dir / "a.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(path, SoundFixtures::Wav(SoundFixtures::Ramp(800, 1), WavShape(1, 1, 8000, 16))));
    CDSWaveObject sound;
    EXPECT_NE(sound.Init(nullptr), 0);
    EXPECT_FALSE(sound.LastError().empty());
    ASSERT_EQ(sound.LoadFile(Wide(path)), 0);
    EXPECT_TRUE(sound.IsReady());
    EXPECT_EQ(sound.GetFormatTag(), 1);
    EXPECT_NE(sound.Play(), 0);
    EXPECT_FALSE(sound.IsPlaying());
    // Pause and Stop succeed on a loaded sound even though no device could be opened; with nothing
    // loaded they fail, as BadSound checks.
    EXPECT_EQ(sound.Pause(), 0);
    EXPECT_EQ(sound.Stop(), 0);
}

} // namespace
