// The "Wave" page: the timer and slider arithmetic, the volume mapping,
// pausing, the temporary-file rules, the extension rule and bad sounds, on
// a page of its own and through the main window. Audio goes to SDL's dummy
// driver, so no sound card is needed.
#include "DSWaveObject.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookWavePanel.h"
#include "SoundFixtures.h"

#include <wx/frame.h>
#include <wx/slider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>
#include "RealData.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The last argument makes setenv replace a value that is already set. CDummyAgain below depends on
// that to get back from the driver name its test puts there.
void UseDummyAudio()
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

using SoundFixtures::WavShape;

// The tone is generated with the same rate and channel count that the header declares, so the
// length the page computes matches the seconds asked for. WavShape takes the format tag, channels,
// rate and bits per sample, in that order.
Bytes ToneWav(double seconds, const SoundFixtures::WavSpec_t& shape = WavShape(1, 1, 22050, 16))
{
    return SoundFixtures::Wav(SoundFixtures::Tone(440.0, seconds, shape.rate, shape.channels), shape);
}

// Also called while the parameter lists further down are built, before a test body can check for
// the sample files. WaveFormatTest therefore takes an empty result as the mark of a case that
// needs them.
Bytes RealFile(const std::string& name)
{
    const std::string text = ReadFileBytes(std::string(VELLUM_REALDATA_DIR) + "/sound/" + name);
    return Bytes(text.begin(), text.end());
}

// A bare MP3: 2 s, stereo, 44100 Hz, 64 kbit/s.
Bytes RealMp3()
{
    return RealFile("audioread_test-2.mp3");
}

// A failed write is reported with EXPECT_TRUE because the ASSERT macros return without a value,
// which a function returning a path cannot do. The test goes on with the path and is still marked
// as failed.
std::string Write(const CTempDir& dir, const std::string& name, const Bytes& bytes)
{
    const std::string path = dir / name;
    EXPECT_TRUE(SoundFixtures::WriteFile(path, bytes));
    return path;
}

// A WAV sound that records what the page asks of it and keeps its own
// playing state, so no audio device runs; loading is the library's own.
class CRecordingSound : public CDSWaveObject {
public:
    // The log is held by reference and belongs to the fixture, so it has to outlive the sound. The
    // fixture ensures this by deleting the window in TearDown, before its own members are
    // destroyed.
    explicit CRecordingSound(std::vector<std::string>& log) : log(log) {}

    int Play() override
    {
        Note("Play");
        playing = true;
        return 0;
    }
    int Pause() override
    {
        Note("Pause");
        playing = false;
        return 0;
    }
    int Stop() override
    {
        Note("Stop");
        playing = false;
        return 0;
    }
    // Leaves no log entry, so a page that polls the state does not disturb the exact call lists
    // the tests compare.
    bool IsPlaying() override { return playing; }
    void SetVolume(long volume) override { Note("SetVolume " + std::to_string(volume)); }
    int SetPlayPos(unsigned int ms) override
    {
        Note("SetPlayPos " + std::to_string(ms));
        return 0;
    }

private:
    void Note(const std::string& call) { log.push_back(call); }

    std::vector<std::string>& log;
    bool playing = false;
};

// The page with recording sounds for WAV files; MP3 files get the library's.
class CRecordingWavePanel : public CNotebookWavePanel {
public:
    CRecordingWavePanel(wxWindow* parent, std::vector<std::string>& log) : CNotebookWavePanel(parent), log(log) {}
    // Counts the calls to NewSound. It tells a reload from a replay, and a name refused up front
    // from a sound that was made and then failed to load.
    int created = 0;

protected:
    // MP3 sounds come from the base class and write nothing to the log, yet they are counted,
    // because the counter is raised before the choice.
    CDSoundObject* NewSound(bool mp3) override
    {
        ++created;
        return mp3 ? CNotebookWavePanel::NewSound(true) : new CRecordingSound(log);
    }

private:
    std::vector<std::string>& log;
};

// One page on a window of its own.
class WavePageTest : public ::testing::Test {
protected:
    // The audio driver is chosen before the page exists, so no sound can be opened with another
    // one. The frame is never shown; the tests hand events straight to the page.
    void SetUp() override
    {
        UseDummyAudio();
        window = new wxFrame(nullptr, wxID_ANY, wxEmptyString);
        page = new CRecordingWavePanel(window, log);
        page->Build();
    }
    void TearDown() override { DestroyWindow(); }

    // Deleting the frame also deletes the page, its child window, so both pointers are cleared. A
    // test may call this itself: the second call from TearDown then deletes a null pointer, which
    // does nothing.
    void DestroyWindow()
    {
        delete window;
        window = nullptr;
        page = nullptr;
    }

    // Delivers a timer event directly, so a test steps through the timer's work without waiting
    // for the interval to pass. The handler has finished when this returns.
    void Tick()
    {
        wxTimerEvent event(page->Timer());
        page->ProcessWindowEvent(event);
    }
    void Press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        page->ProcessWindowEvent(event);
    }
    // Setting a wxSlider's value from code sends no event, so the slider is moved first and the
    // matching event is then built by hand, as if the user had dragged it.
    void MoveVolume(int value)
    {
        page->VolumeSlider()->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, CNotebookWavePanel::ID_VOLUME);
        event.SetInt(value);
        page->ProcessWindowEvent(event);
    }
    // As with the volume, the slider is set before the event is sent, so the handler finds the
    // same position in the control and in the event.
    void Seek(int ms)
    {
        page->PositionSlider()->SetValue(ms);
        wxScrollEvent event(wxEVT_SCROLL_CHANGED, CNotebookWavePanel::ID_POSITION, ms, wxHORIZONTAL);
        page->ProcessWindowEvent(event);
    }
    int Position() const { return page->PositionSlider()->GetValue(); }
    // Collects the six format fields in page order: format name, channels, samples per second,
    // bits per sample, bytes per sample frame and bytes per second.
    std::vector<std::string> Format() const
    {
        std::vector<std::string> values;
        for (int i = 0; i < 6; ++i)
            values.push_back(page->FormatValue(i).ToStdString());
        return values;
    }
    // Swapping with an empty vector returns the calls made since the last TakeLog and clears the
    // log, so each comparison covers one step of a test.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    CTempDir dir;
    std::vector<std::string> log;
    wxFrame* window = nullptr;
    CRecordingWavePanel* page = nullptr;
};

// The sound lasts 1200 ms and a tick adds 500: the slider goes to 500, then 1000, and the third
// tick is held at 1200 instead of 1500. The fourth finds the slider at its end, stops the sound
// and returns to 0.
TEST_F(WavePageTest, TheSliderFollowsTheTimerAndTheSoundStopsOneTickAfterTheEnd)
{
    ASSERT_EQ(page->LoadSound(Write(dir, "tone.wav", ToneWav(1.2)), false), 0);
    wxSlider* slider = page->PositionSlider();
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 1200);
    EXPECT_EQ(slider->GetTickFreq(), 1000);
    EXPECT_EQ(Position(), 0);
    EXPECT_TRUE(page->TimerRunning());
    EXPECT_EQ(page->Timer().GetInterval(), 500);
    EXPECT_FALSE(page->Timer().IsOneShot());
    // The volume is set before playing starts, so the first samples are already heard at the
    // slider's level.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetVolume 0", "Play"}));

    Tick();
    EXPECT_EQ(Position(), 500);
    Tick();
    EXPECT_EQ(Position(), 1000);
    Tick();
    EXPECT_EQ(Position(), 1200);
    EXPECT_TRUE(page->TimerRunning());
    // The three ticks moved the slider without a logged call to the sound: the position is counted
    // by the page and not read back from the library.
    EXPECT_TRUE(TakeLog().empty());

    Tick();
    EXPECT_EQ(Position(), 0);
    EXPECT_FALSE(page->TimerRunning());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Stop"}));
    // Reaching the end stops the sound but keeps it loaded, so it can be played again.
    ASSERT_NE(page->Sound(), nullptr);
    EXPECT_FALSE(page->Sound()->IsPlaying());
}

// Three seconds leave room for the ticks used here, so the end of the sound cannot be what stops
// the timer.
TEST_F(WavePageTest, PauseTogglesBetweenPausingAndResumingSoundAndSlider)
{
    ASSERT_EQ(page->LoadSound(Write(dir, "tone.wav", ToneWav(3.0)), false), 0);
    Tick();
    TakeLog();

    Press(CNotebookWavePanel::ID_PAUSE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Pause"}));
    EXPECT_FALSE(page->TimerRunning());
    EXPECT_EQ(Position(), 500);

    Press(CNotebookWavePanel::ID_PAUSE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(page->TimerRunning());
    Tick();
    // The tick continues from the paused 500 to 1000, which shows that resuming does not send the
    // slider back to the start.
    EXPECT_EQ(Position(), 1000);

    // From stopped, pausing starts the sound again where the library left it.
    Press(CNotebookWavePanel::ID_STOP);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Stop"}));
    EXPECT_EQ(Position(), 0);
    EXPECT_FALSE(page->TimerRunning());
    Press(CNotebookWavePanel::ID_PAUSE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(page->TimerRunning());
}

TEST_F(WavePageTest, PlayStartsTheLoadedSoundOverEvenWhenItsFileIsGone)
{
    // A sound from the archive: its data object deletes the file at once.
    const std::string path = Write(dir, "tone.wav", ToneWav(3.0));
    // The second argument marks the file as temporary, which makes the page responsible for
    // deleting it later.
    ASSERT_EQ(page->LoadSound(path, true), 0);
    fs::remove(path);
    Tick();
    Tick();
    const CDSoundObject* loaded = page->Sound();
    TakeLog();

    Press(CNotebookWavePanel::ID_PLAY);
    EXPECT_EQ(page->Sound(), loaded);
    EXPECT_TRUE(page->Sound()->IsReady());
    // Stop comes before Play so that the sound starts from its beginning instead of carrying on
    // from where it was after two ticks.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Stop", "Play"}));
    EXPECT_EQ(Position(), 0);
    EXPECT_TRUE(page->TimerRunning());
    // The pointer comparison alone could be fooled by a new sound placed at the old address; the
    // count rules out a reload.
    EXPECT_EQ(page->created, 1);
}

TEST_F(WavePageTest, PressingPlayTwiceKeepsTheCurrentFile)
{
    const std::string path = Write(dir, "tone.wav", ToneWav(1.0));
    ASSERT_EQ(page->LoadSound(path, true), 0);
    Press(CNotebookWavePanel::ID_PLAY);
    Press(CNotebookWavePanel::ID_PLAY);
    EXPECT_TRUE(fs::exists(path));
    // Loading normally deletes the previous temporary file. Here the previous and the new path are
    // the same, so deleting it would remove the very file that is to be read.
    ASSERT_EQ(page->LoadSound(path, true), 0);
    EXPECT_TRUE(fs::exists(path));
}

// The slider value is negated on its way to the sound: 2500 becomes -2500, which is 25 dB below
// full volume, and 0 leaves the sound at full volume.
TEST_F(WavePageTest, TheVolumeSliderGivesHundredthsOfADecibelDownFromZero)
{
    ASSERT_EQ(page->LoadSound(Write(dir, "tone.wav", ToneWav(1.0)), false), 0);
    TakeLog();
    MoveVolume(10000);
    MoveVolume(2500);
    MoveVolume(0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetVolume -10000", "SetVolume -2500", "SetVolume 0"}));

    // A sound loaded afterwards starts at the volume the slider shows.
    MoveVolume(10000);
    TakeLog();
    ASSERT_EQ(page->LoadSound(Write(dir, "other.wav", ToneWav(1.0)), false), 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetVolume -10000", "Play"}));
}

TEST_F(WavePageTest, ThePositionSliderSeeksInMilliseconds)
{
    ASSERT_EQ(page->LoadSound(Write(dir, "tone.wav", ToneWav(2.0)), false), 0);
    TakeLog();
    Seek(700);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"SetPlayPos 700"}));
    Tick();
    // A tick adds its 500 ms to wherever the slider stands, so after the seek to 700 it shows
    // 1200, well inside the 2000 ms sound.
    EXPECT_EQ(Position(), 1200);
}

TEST_F(WavePageTest, OnAnEmptyPageTheControlsOnlyResetThePositionSlider)
{
    Press(CNotebookWavePanel::ID_PLAY);
    Press(CNotebookWavePanel::ID_PAUSE);
    MoveVolume(5000);
    // The odd position gives the last check its meaning: the slider would still show 7 if nothing
    // had reset it.
    Seek(7);
    Press(CNotebookWavePanel::ID_STOP);
    EXPECT_EQ(page->Sound(), nullptr);
    EXPECT_EQ(page->created, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Position(), 0);
    EXPECT_FALSE(page->TimerRunning());
}

// The flag passed with a file decides its fate when the next one is loaded: first and second go as
// they are replaced, while loose, loaded with false, survives the loading of third.
TEST_F(WavePageTest, TemporaryFilesGoWhenThePageMovesOnAndLooseFilesStay)
{
    const std::string first = Write(dir, "first.wav", ToneWav(0.5));
    const std::string second = Write(dir, "second.wav", ToneWav(0.5));
    const std::string loose = Write(dir, "loose.wav", ToneWav(0.5));
    const std::string third = Write(dir, "third.wav", ToneWav(0.5));

    ASSERT_EQ(page->LoadSound(first, true), 0);
    ASSERT_EQ(page->LoadSound(second, true), 0);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));

    ASSERT_EQ(page->LoadSound(loose, false), 0);
    EXPECT_FALSE(fs::exists(second));
    ASSERT_EQ(page->LoadSound(third, true), 0);
    EXPECT_TRUE(fs::exists(loose));

    // Closing the window deletes the current file when it is temporary.
    DestroyWindow();
    EXPECT_FALSE(fs::exists(third));
    EXPECT_TRUE(fs::exists(loose));
}

TEST_F(WavePageTest, ClosingTheWindowKeepsACurrentLooseFile)
{
    const std::string loose = Write(dir, "loose.wav", ToneWav(0.5));
    ASSERT_EQ(page->LoadSound(loose, false), 0);
    DestroyWindow();
    EXPECT_TRUE(fs::exists(loose));
}

// --- Which names play --------------------------------------------------------

struct NameCase_t {
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores, so it cannot simply be the file name.
    const char* name;
    const char* file;
    bool mp3Bytes;
    bool plays;
};

// GoogleTest finds this through the argument's namespace and uses it in failure output; without it
// the struct would be printed as raw bytes.
void PrintTo(const NameCase_t& c, std::ostream* out)
{
    *out << c.file;
}

class WaveNameTest : public WavePageTest, public ::testing::WithParamInterface<NameCase_t> {};

TEST_P(WaveNameTest, TheExtensionDecidesWithoutRegardToCase)
{
    const NameCase_t& c = GetParam();
    if (c.mp3Bytes)
        VELLUM_REQUIRE_REALDATA();
    // Needed for the case whose only dot is in the folder name. A search for the last dot in the
    // whole path would wrongly take "v1/tone" as the extension.
    fs::create_directories(dir / "dir.v1");
    const std::string path = Write(dir, c.file, c.mp3Bytes ? RealMp3() : ToneWav(0.5));
    const int result = page->LoadSound(path, false);
    if (c.plays) {
        EXPECT_EQ(result, 0);
        ASSERT_NE(page->Sound(), nullptr);
        EXPECT_TRUE(page->Sound()->IsReady());
        EXPECT_TRUE(page->TimerRunning());
    } else {
        EXPECT_NE(result, 0);
        EXPECT_EQ(page->Sound(), nullptr);
        // No sound was even created, so the name was turned down before the contents were looked
        // at.
        EXPECT_EQ(page->created, 0);
        EXPECT_FALSE(page->TimerRunning());
    }
    // The path is kept for refused files too, so the page still knows which file it holds.
    EXPECT_EQ(page->Path(), path);
}

// The contents are valid sounds, leaving the name to decide. In "f.wav.txt" the last extension
// counts, so the earlier ".wav" does not help.
INSTANTIATE_TEST_SUITE_P(Names, WaveNameTest,
                         ::testing::Values(NameCase_t{"LowerWav", "a.wav", false, true},
                                           NameCase_t{"UpperWav", "b.WAV", false, true},
                                           NameCase_t{"UpperMp3", "c.MP3", true, true},
                                           NameCase_t{"MixedMp3", "d.Mp3", true, true},
                                           NameCase_t{"OtherExtension", "e.ogg", false, false},
                                           NameCase_t{"WavInsideTheName", "f.wav.txt", false, false},
                                           NameCase_t{"NoExtension", "noext", false, false},
                                           NameCase_t{"DotOnlyInTheFolder", "dir.v1/tone", false, false}),
                         [](const ::testing::TestParamInfo<NameCase_t>& info) { return info.param.name; });

// --- Bad sounds --------------------------------------------------------------

struct BadSound_t {
    const char* name;
    const char* file;
    Bytes bytes;
};

void PrintTo(const BadSound_t& c, std::ostream* out)
{
    *out << c.name;
}

class BadWaveTest : public WavePageTest, public ::testing::WithParamInterface<BadSound_t> {};

TEST_P(BadWaveTest, FailsLeavesThePageEmptyAndIsStillDeletedLater)
{
    // A good sound is loaded first so that the page has fields and a running timer to lose. On a
    // fresh page the checks for emptiness below would pass without any clearing.
    ASSERT_EQ(page->LoadSound(Write(dir, "good.wav", ToneWav(0.5)), false), 0);
    ASSERT_FALSE(page->FormatValue(0).empty());

    const std::string bad = Write(dir, GetParam().file, GetParam().bytes);
    EXPECT_NE(page->LoadSound(bad, true), 0);
    EXPECT_EQ(page->Sound(), nullptr);
    EXPECT_FALSE(page->TimerRunning());
    // Six empty strings, one for each format field.
    EXPECT_EQ(Format(), std::vector<std::string>(6));
    EXPECT_EQ(Position(), 0);
    Press(CNotebookWavePanel::ID_PAUSE);
    EXPECT_EQ(page->Sound(), nullptr);

    // The failed file was loaded as temporary, so it is this next load that has to remove it.
    ASSERT_EQ(page->LoadSound(Write(dir, "next.wav", ToneWav(0.5)), false), 0);
    EXPECT_FALSE(fs::exists(bad));
}

// Takes its own copy, so the caller's bytes stay whole. A length beyond the end would pad with
// zeros instead of cutting.
Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// Half a second of 16-bit mono at 22050 Hz is 22050 bytes of samples, so a cut at 30 falls inside
// the header and one at 1000 inside the samples. The WAV data named ".mp3" and ".ogg" is complete
// and fails because of its name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWaveTest,
    ::testing::Values(BadSound_t{"EmptyWav", "empty.wav", {}}, BadSound_t{"EmptyMp3", "empty.mp3", {}},
                      BadSound_t{"WavCutInItsHeader", "cut.wav", Cut(ToneWav(0.5), 30)},
                      BadSound_t{"WavCutInItsData", "cut.wav", Cut(ToneWav(0.5), 1000)},
                      BadSound_t{"Mp3CutInItsFirstFrame", "cut.mp3", Cut(RealMp3(), 100)},
                      BadSound_t{"Mp3LabelledWav", "mislabelled.wav", RealMp3()},
                      BadSound_t{"WavLabelledMp3", "mislabelled.mp3", ToneWav(0.5)},
                      BadSound_t{"TextLabelledWav", "text.wav", SoundFixtures::Bytes("not a sound at all\n")},
                      BadSound_t{"WavWithAnotherExtension", "tone.ogg", ToneWav(0.5)}),
    [](const ::testing::TestParamInfo<BadSound_t>& info) { return info.param.name; });

// --- Format fields -----------------------------------------------------------

struct FormatCase_t {
    const char* name;
    const char* file;
    Bytes bytes;
    std::vector<std::string> shown;
    int sliderEnd;
};

void PrintTo(const FormatCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class WaveFormatTest : public WavePageTest, public ::testing::WithParamInterface<FormatCase_t> {};

TEST_P(WaveFormatTest, ShowsTheLibrarysValuesAndTheLengthInMilliseconds)
{
    // Empty bytes mean that a sample file could not be read when the list of cases was built.
    if (GetParam().bytes.empty())
        VELLUM_REQUIRE_REALDATA();   // the cases read from the real sample files
    ASSERT_EQ(page->LoadSound(Write(dir, GetParam().file, GetParam().bytes), false), 0);
    EXPECT_EQ(Format(), GetParam().shown);
    EXPECT_EQ(page->PositionSlider()->GetMax(), GetParam().sliderEnd);
}

// Bytes per frame are channels times bits divided by 8, and bytes per second are that times the
// rate: the float case gives 2 * 32 / 8 = 8 and 8 * 44100 = 352800. Its format tag 3 is shown as
// "Unknown", as is the MP3, whose 64 kbit/s appear as 8000 bytes per second.
INSTANTIATE_TEST_SUITE_P(
    Sounds, WaveFormatTest,
    ::testing::Values(
        FormatCase_t{"Pcm16Mono", "a.wav", ToneWav(1.2), {"PCM", "1", "22050", "16", "2", "44100"}, 1200},
        FormatCase_t{"Pcm8Stereo", "b.wav", ToneWav(0.25, WavShape(1, 2, 8000, 8)), {"PCM", "2", "8000", "8", "2", "16000"}, 250},
        FormatCase_t{"FloatStereo", "c.wav", ToneWav(0.5, WavShape(3, 2, 44100, 32)),
                     {"Unknown", "2", "44100", "32", "8", "352800"}, 500},
        FormatCase_t{"RealSpeech", "speech.wav", RealFile("cmu_arctic_us_axb_a0005.wav"),
                     {"PCM", "1", "16000", "16", "2", "32000"}, 1565},
        FormatCase_t{"RealMp3", "bare.mp3", RealMp3(), {"Unknown", "2", "44100", "0", "1", "8000"}, 2000}),
    [](const ::testing::TestParamInfo<FormatCase_t>& info) { return info.param.name; });

// --- Through the main window -------------------------------------------------

class SoundPageTest : public FrameTest {
protected:
    // The driver is set before the base class sets up the frame. The archive holds a good WAV, an
    // MP3 and a file that starts like a WAV but has no chunks.
    void SetUp() override
    {
        UseDummyAudio();
        FrameTest::SetUp();
        CMpqBuilder builder;
        builder.Add("Sound\\Tone.wav", ToneWav(1.2));
        builder.Add("Sound\\Bell.MP3", RealMp3());
        builder.Add("Sound\\Bad.wav", SoundFixtures::Bytes("RIFF but nothing else"));
        archive = work / "sounds.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    }

    // Null until a sound has been opened, since the page is made on first use; the tests therefore
    // check the pointer after the first Activate.
    CNotebookWavePanel* Page() { return static_cast<CNotebookWavePanel*>(frame->Viewers().Book().GetPanel(PT_WAVE)); }

    // The path is queued before the command runs, because the scripted prompt treats an empty
    // queue as a cancelled dialog.
    void OpenLoose(const std::string& path)
    {
        prompt.files.push_back(path);
        Command(CMainFrame::ID_MENU_PARSE_WAVE);
    }

    std::string archive;
};

TEST_F(SoundPageTest, AnArchiveSoundPlaysOnAfterItsCacheFileIsGone)
{
    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(frame->Book()->GetPageText(2), wxT("Wave"));
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    EXPECT_EQ(Page()->NameLabel(), wxT("Sound\\Tone.wav"));
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_TRUE(Page()->Sound()->IsReady());
    EXPECT_EQ(Page()->FormatValue(0), wxT("PCM"));
    EXPECT_EQ(Page()->PositionSlider()->GetMax(), 1200);
    EXPECT_TRUE(Page()->TimerRunning());
    EXPECT_TRUE(Page()->DeletesOnClose());
    // The path is relative to the working directory, and is_empty throws when the folder is
    // missing, so this also needs the folder to exist.
    EXPECT_TRUE(fs::is_empty("cache"));
    EXPECT_TRUE(prompt.messages.empty());

    // These are the library's own sounds, so the playing state checked below comes from real
    // playback on the dummy driver.
    wxCommandEvent play(wxEVT_BUTTON, CNotebookWavePanel::ID_PLAY);
    Page()->ProcessWindowEvent(play);
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_TRUE(Page()->Sound()->IsReady());
    EXPECT_TRUE(Page()->Sound()->IsPlaying());
    EXPECT_TRUE(Page()->TimerRunning());
}

// An archive's sound is played from its bytes: a file that happens to bear
// the entry's name is not the page's to delete when it moves on.
TEST_F(SoundPageTest, MovingOnFromAnArchiveSoundLeavesAFileOfItsNameAlone)
{
    // On Linux a backslash is an ordinary character in a file name, so this is one file in the
    // working directory bearing the entry's full name.
    const std::string twin = "Sound\\Tone.wav";
    {
        // The inner scope closes the stream, so the file is complete on disk before the page gets
        // to work.
        std::ofstream out(twin, std::ios::binary);
        out << "keep";
    }
    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_TRUE(Page()->Sound()->IsReady());
    // Opening the entry again makes the page move on from the first sound, the moment at which it
    // deletes a temporary file.
    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    EXPECT_TRUE(Page()->Sound()->IsReady());
    EXPECT_TRUE(fs::exists(twin));
    EXPECT_TRUE(fs::is_empty("cache"));
}

TEST_F(SoundPageTest, AnUpperCaseMp3EntryPlays)
{
    VELLUM_REQUIRE_REALDATA();
    Activate(Find({wxT("Sound"), wxT("Bell.MP3")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->NameLabel(), wxT("Sound\\Bell.MP3"));
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_TRUE(Page()->Sound()->IsReady());
    EXPECT_EQ(Page()->FormatValue(2), wxT("44100"));
    EXPECT_EQ(Page()->PositionSlider()->GetMax(), 2000);
    EXPECT_TRUE(fs::is_empty("cache"));
}

// The good sound comes first, so the empty page is the result of clearing. Unlike a loose file
// that cannot be read, a damaged entry brings up no message.
TEST_F(SoundPageTest, ADamagedArchiveSoundFailsSilentlyAndLeavesThePageEmpty)
{
    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    Activate(Find({wxT("Sound"), wxT("Bad.wav")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->NameLabel(), wxT("Sound\\Bad.wav"));
    EXPECT_EQ(Page()->Sound(), nullptr);
    EXPECT_FALSE(Page()->TimerRunning());
    EXPECT_TRUE(Page()->FormatValue(0).empty());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(fs::is_empty("cache"));
}

TEST_F(SoundPageTest, LooseSoundsOpenFromDiskAndStayWhereTheyAre)
{
    const std::string loose = work / "loose.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(loose, ToneWav(0.5)));
    OpenLoose(loose);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Open Wave file...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "*.wav;*.mp3");
    EXPECT_EQ(prompt.dialogs[0].wildcard, "Wave Files (*.wav;*.mp3)|*.wav;*.mp3|All Files (*.*)|*.*");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->NameLabel(), wxString(loose));
    EXPECT_FALSE(Page()->DeletesOnClose());
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_TRUE(prompt.messages.empty());

    // Moving on to a sound from the archive leaves the loose file alone.
    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    EXPECT_TRUE(fs::exists(loose));

    // A loose file that cannot be read is reported to the user, and the sound shown before it is
    // dropped as well.
    OpenLoose(work.Write("broken.mp3", "ID3 but no frames"));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Parse Wave file failed."}));
    EXPECT_EQ(Page()->Sound(), nullptr);
}

TEST_F(SoundPageTest, WithoutAnAudioDeviceTheSoundIsShownAndThePageSaysWhyItIsSilent)
{
    // A destructor restores the dummy driver even when an ASSERT leaves the test early; otherwise
    // later tests in the same process would run with the unusable driver name.
    struct CDummyAgain {
        ~CDummyAgain() { UseDummyAudio(); }
    } restore;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string silent = "Play sound failed.\nno audio device: ";

    Activate(Find({wxT("Sound"), wxT("Tone.wav")}));
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(prompt.messages.size(), 1u);
    // Just the fixed start of the message is compared, because the reason that follows comes from
    // the audio library.
    EXPECT_EQ(prompt.messages[0].substr(0, silent.size()), silent);
    EXPECT_GT(prompt.messages[0].size(), silent.size()) << "the library's reason";
    ASSERT_NE(Page()->Sound(), nullptr);
    EXPECT_EQ(Page()->FormatValue(0), wxT("PCM"));
    EXPECT_EQ(Page()->FormatValue(2), wxT("22050"));
    EXPECT_EQ(Page()->PositionSlider()->GetMax(), 1200);
    // The sound is loaded and its format shown, but nothing plays, so the timer must not move the
    // slider.
    EXPECT_FALSE(Page()->TimerRunning());
    EXPECT_TRUE(fs::is_empty("cache"));

    // A loose sound was read too: no "Parse Wave file failed.".
    const std::string loose = work / "loose.wav";
    ASSERT_TRUE(SoundFixtures::WriteFile(loose, ToneWav(0.5)));
    OpenLoose(loose);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].substr(0, silent.size()), silent);
    EXPECT_EQ(Page()->NameLabel(), wxString(loose));
    EXPECT_EQ(Page()->PositionSlider()->GetMax(), 500);

    // "&Play" tries again and says so again.
    wxCommandEvent play(wxEVT_BUTTON, CNotebookWavePanel::ID_PLAY);
    Page()->ProcessWindowEvent(play);
    EXPECT_EQ(prompt.messages.size(), 3u);
    EXPECT_FALSE(Page()->TimerRunning());
}

TEST_F(SoundPageTest, ARealGameSoundFromARealArchive)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string real = std::string(VELLUM_REALDATA_DIR) + "/mpq/jmpq_wavTest.w3x";
    ASSERT_EQ(0, frame->LoadArchive(real, wxT("*")));
    // The entry lies four folders deep, and each name selects one level of the tree.
    Activate(Find({wxT("Abilities"), wxT("Spells"), wxT("NightElf"), wxT("ReviveNightElf"), wxT("ReviveNightElf.wav")}));
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->Sound(), nullptr);
    std::vector<wxString> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(Page()->FormatValue(i));
    EXPECT_EQ(shown, (std::vector<wxString>{wxT("PCM"), wxT("1"), wxT("22050"), wxT("16"), wxT("2"), wxT("44100")}));
    EXPECT_EQ(Page()->PositionSlider()->GetMax(), 3268);
    EXPECT_TRUE(fs::is_empty("cache"));
}

} // namespace
