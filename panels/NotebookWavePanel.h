#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "MediaSinks.h"
#include "NotebookPanel.h"

class wxButton;
class wxScrollEvent;
class wxSlider;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class CDSoundObject;

// The "Wave" page: plays a WAV or MP3 file through the sound library, shows
// its format, follows the playing time with a slider and offers play, pause,
// stop, seeking and volume. It deletes a temporary file when it moves on; an
// archive entry comes as bytes and never touches the disk.
class CNotebookWavePanel : public CNotebookPanel, public CSoundSink {
public:
    enum {
        ID_PLAY = 1105,
        ID_PAUSE = 1106,
        ID_STOP = 1107,
        ID_POSITION = 1108,
        ID_VOLUME = 1109,
        ID_TIMER = 1110,
    };
    // Timer interval, and how far the position slider moves on each tick.
    static const int TickMilliseconds = 500;

    explicit CNotebookWavePanel(wxWindow* parent);
    ~CNotebookWavePanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnPositionChanged(wxScrollEvent& event);
    virtual void OnPlay(wxCommandEvent& event);
    virtual void OnPause(wxCommandEvent& event);
    virtual void OnStop(wxCommandEvent& event);
    virtual void OnVolumeChanged(wxCommandEvent& event);
    virtual void OnTimer(wxTimerEvent& event);

    // Makes the file the current sound and starts playing it; 0 when it was
    // read (also when no audio device plays it: the page says so).
    int LoadSound(const std::string& path, bool deleteOnClose) override;
    int LoadSoundBytes(const std::string& name, std::vector<unsigned char> bytes) override;

    // For tests.
    CDSoundObject* Sound() const { return sound.get(); }
    const std::string& Path() const { return path; }
    bool DeletesOnClose() const { return deleteOnClose; }
    bool TimerRunning() const { return timer.IsRunning(); }
    wxTimer& Timer() { return timer; }
    wxSlider* PositionSlider() const { return positionSlider; }
    wxSlider* VolumeSlider() const { return volumeSlider; }
    // The six format fields, top left to bottom right.
    wxString FormatValue(int index) const;
    wxString NameLabel() const;

protected:
    // The library object for one kind of file; tests put in their own.
    virtual CDSoundObject* NewSound(bool mp3);

private:
    // The current sound by its name's suffix: WAV, MP3, or -1.
    int LoadNamed();
    int LoadWave();
    int LoadMP3();
    int LoadWith(bool mp3);
    void ShowFormat();
    void ClearFormat();
    void ReleaseSound();
    int DeleteTempFile(const std::string& newPath);
    void StartTimer();
    // Plays the loaded sound and follows it with the timer; a sound that
    // cannot be played is reported with the library's reason.
    int StartPlaying();
    void StopSound();
    long LibraryVolume() const;

    std::unique_ptr<CDSoundObject> sound;
    std::string path;   // the file, or the entry's name when bytes holds the sound
    bool deleteOnClose = true;
    bool inMemory = false;
    std::vector<unsigned char> bytes;
    wxTimer timer;

    wxStaticBox* formatBox = nullptr;
    wxStaticBox* playerBox = nullptr;
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* formatLabels[6] = {};
    wxTextCtrl* formatValues[6] = {};
    wxSlider* positionSlider = nullptr;
    wxPanel* sliderSpacer = nullptr;
    wxPanel* buttonSpacerLeft = nullptr;
    wxButton* playButton = nullptr;
    wxButton* pauseButton = nullptr;
    wxButton* stopButton = nullptr;
    wxPanel* buttonSpacerRight = nullptr;
    wxPanel* volumeSpacer = nullptr;
    wxStaticText* volumeLabel = nullptr;
    wxSlider* volumeSlider = nullptr;
    wxPanel* filler = nullptr;

    wxDECLARE_EVENT_TABLE();
};
