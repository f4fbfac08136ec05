/*
 * Plays one sound at a time, from a file or from bytes in memory, and shows its format and
 * progress. LoadSound and LoadSoundBytes drop the previous sound, record the new source and meet
 * in LoadNamed, which picks the decoder by suffix; LoadWith then decodes, fills the fields and
 * starts playing. The fields path, deleteOnClose, inMemory and bytes together describe the source,
 * and OnPlay uses them to load it again when no sound is ready. The position slider is driven by
 * the timer's count, not by asking the library. CreateControls has to run before a sound is
 * loaded.
 */
#include "NotebookWavePanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "DSMP3Object.h"
#include "DSWaveObject.h"
#include "UserPrompt.h"
#include "WxText.h"

namespace {

// The order is shared with ShowFormat, which writes the value for label i into formatValues[i].
const wxChar* const FormatLabels[6] = {
    wxT("WaveFormatTag:"), wxT("Channels:"),      wxT("SamplesPerSec:"),
    wxT("BitsPerSample:"), wxT("BlockAlign:"),    wxT("AvgBytesPerSec:"),
};

// The dispatch lower-cases suffixes before it sends a file here, so the
// page must accept the same names in any case.
bool HasExtension(const std::string& extension, const char* wanted)
{
    // This form of std::equal also compares lengths, so ".wave" does not pass for ".wav". The
    // casts are needed because tolower is undefined for negative char values.
    return std::equal(extension.begin(), extension.end(), wanted, wanted + std::char_traits<char>::length(wanted),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

// The position handler is bound to the event sent once a move is finished, so a drag does not seek
// at every step.
wxBEGIN_EVENT_TABLE(CNotebookWavePanel, CNotebookPanel)
    EVT_BUTTON(CNotebookWavePanel::ID_PLAY, CNotebookWavePanel::OnPlay)
    EVT_BUTTON(CNotebookWavePanel::ID_PAUSE, CNotebookWavePanel::OnPause)
    EVT_BUTTON(CNotebookWavePanel::ID_STOP, CNotebookWavePanel::OnStop)
    EVT_COMMAND_SCROLL_CHANGED(CNotebookWavePanel::ID_POSITION, CNotebookWavePanel::OnPositionChanged)
    EVT_SLIDER(CNotebookWavePanel::ID_VOLUME, CNotebookWavePanel::OnVolumeChanged)
    EVT_TIMER(CNotebookWavePanel::ID_TIMER, CNotebookWavePanel::OnTimer)
wxEND_EVENT_TABLE()

CNotebookWavePanel::CNotebookWavePanel(wxWindow* parent)
    : CNotebookPanel(parent, PT_WAVE, KindTitle("sound"), 0), timer(this, ID_TIMER)
{
}

CNotebookWavePanel::~CNotebookWavePanel()
{
    // The sound object goes before its file, so the file is not removed while an object that
    // loaded it still exists.
    ReleaseSound();
    DeleteTempFile(std::string());
}

int CNotebookWavePanel::CreateControls()
{
    // wxWidgets wants a static box created before the sibling controls it surrounds.
    formatBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    playerBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    for (int i = 0; i < 6; ++i) {
        formatLabels[i] = new wxStaticText(this, wxID_ANY, FormatLabels[i], wxDefaultPosition, wxDefaultSize,
                                           wxALIGN_RIGHT);
        formatValues[i] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         wxTE_READONLY);
    }
    // The range of 10 only holds until ShowFormat sets the real length.
    positionSlider = new wxSlider(this, ID_POSITION, 0, 0, 10, wxDefaultPosition, wxDefaultSize,
                                  wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
    sliderSpacer = new wxPanel(this, wxID_ANY);
    buttonSpacerLeft = new wxPanel(this, wxID_ANY);
    playButton = new wxButton(this, ID_PLAY, wxT("&Play"));
    pauseButton = new wxButton(this, ID_PAUSE, wxT("P&ause"));
    stopButton = new wxButton(this, ID_STOP, wxT("&Stop"));
    buttonSpacerRight = new wxPanel(this, wxID_ANY);
    volumeSpacer = new wxPanel(this, wxID_ANY);
    volumeLabel = new wxStaticText(this, wxID_ANY, wxT("Volume"));
    volumeSlider = new wxSlider(this, ID_VOLUME, 0, 0, 10000, wxDefaultPosition, wxDefaultSize,
                                wxSL_VERTICAL | wxSL_AUTOTICKS | wxSL_BOTH);
    filler = new wxPanel(this, wxID_ANY);
    return 0;
}

int CNotebookWavePanel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    // The toolkit refuses centring together with stretching in one
    // direction, and alignment along a row: the label's own style keeps its
    // text right-aligned.
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 0, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND);

    auto* format = new wxStaticBoxSizer(formatBox, wxVERTICAL);
    for (int row = 0; row < 3; ++row) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        // Row r takes the pairs 2r and 2r + 1, so row 1 shows SamplesPerSec and BitsPerSample.
        for (int i = row * 2; i < row * 2 + 2; ++i) {
            line->Add(formatLabels[i], 4, wxALIGN_CENTER_VERTICAL);
            line->Add(formatValues[i], 3, wxALIGN_CENTER_VERTICAL);
        }
        format->Add(line, 0, row == 0 ? (wxEXPAND | wxLEFT | wxRIGHT) : (wxEXPAND | wxRIGHT), 4);
    }
    top->Add(format, 0, wxEXPAND);

    auto* player = new wxStaticBoxSizer(playerBox, wxHORIZONTAL);
    auto* position = new wxBoxSizer(wxVERTICAL);
    position->Add(positionSlider, 3, wxEXPAND);
    position->Add(sliderSpacer, 2, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Two spacers of equal weight share the spare width and keep the buttons centred.
    buttons->Add(buttonSpacerLeft, 1, wxEXPAND);
    buttons->Add(playButton, 0, 0);
    buttons->Add(pauseButton, 0, 0);
    buttons->Add(stopButton, 0, 0);
    buttons->Add(buttonSpacerRight, 1, wxEXPAND);
    position->Add(buttons, 3, wxEXPAND);
    player->Add(position, 1, wxEXPAND);
    player->Add(volumeSpacer, 0, wxEXPAND);
    auto* volume = new wxBoxSizer(wxVERTICAL);
    volume->Add(volumeLabel, 0, wxALIGN_CENTER_HORIZONTAL);
    volume->Add(volumeSlider, 0, wxEXPAND);
    player->Add(volume, 0, wxEXPAND);
    top->Add(player, 0, wxEXPAND);

    // The filler is the only item with a weight, so it takes the spare height and the boxes above
    // keep their natural size.
    top->Add(filler, 1, wxEXPAND);
    SetSizer(top);
    Layout();
    Refresh();
    Update();
    return 0;
}

void CNotebookWavePanel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

wxString CNotebookWavePanel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

wxString CNotebookWavePanel::FormatValue(int index) const
{
    return (index >= 0 && index < 6) ? formatValues[index]->GetValue() : wxString();
}

CDSoundObject* CNotebookWavePanel::NewSound(bool mp3)
{
    if (mp3)
        return new CDSMP3Object;
    return new CDSWaveObject;
}

int CNotebookWavePanel::LoadSound(const std::string& newPath, bool newDeleteOnClose)
{
    // These two calls must come before the assignments: DeleteTempFile judges the old file by the
    // old path, deleteOnClose and inMemory. Loading the same path again keeps the file, which
    // OnPlay relies on when it passes path itself.
    ReleaseSound();
    DeleteTempFile(newPath);
    path = newPath;
    deleteOnClose = newDeleteOnClose;
    inMemory = false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<unsigned char>().swap(bytes);
    return LoadNamed();
}

int CNotebookWavePanel::LoadSoundBytes(const std::string& name, std::vector<unsigned char> content)
{
    ReleaseSound();
    DeleteTempFile(std::string());
    path = name;
    // An entry's sound is as temporary as its cache file was; there is no
    // file to delete.
    deleteOnClose = true;
    inMemory = true;
    // The content was taken by value, so OnPlay can pass the member bytes and still find it filled
    // after this move.
    bytes = std::move(content);
    return LoadNamed();
}

int CNotebookWavePanel::LoadNamed()
{
    // The -1 stands for a name without a dot, an unknown suffix and a failed load alike. Only the
    // last dot counts: "a.b.MP3" gives ".MP3", which matches in any case.
    int result = -1;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = path.substr(dot);
        if (HasExtension(extension, ".wav"))
            result = LoadWave();
        else if (HasExtension(extension, ".mp3"))
            result = LoadMP3();
    }
    // Both loaders released the old sound, so without this the fields would go on showing its
    // format.
    if (result != 0 && !sound)
        ClearFormat();
    return result;
}

int CNotebookWavePanel::LoadWave()
{
    return LoadWith(false);
}

int CNotebookWavePanel::LoadMP3()
{
    return LoadWith(true);
}

int CNotebookWavePanel::LoadWith(bool mp3)
{
    // The unique_ptr takes ownership of whatever NewSound returns, including an object from an
    // override.
    sound.reset(NewSound(mp3));
    if (!sound)
        return -1;
    // A missing audio device shows in Play's result.
    sound->Init(GetHandle());
    // The 8-bit path goes to the library as it is, so no name is bent by a
    // round trip through wide text. A file that does not decode leaves the
    // page empty instead of "playing" nothing.
    if ((inMemory ? sound->LoadBytes(bytes) : sound->LoadLocalFile(path)) != 0) {
        // A sound that failed to load is not kept, so LoadNamed sees none and clears the fields.
        sound.reset();
        return -1;
    }
    // Set before playing, so that the sound starts at the slider's level.
    sound->SetVolume(LibraryVolume());
    ShowFormat();
    // The sound is read and shown even when it cannot be heard: the page
    // says why, and a later "&Play" tries again.
    StartPlaying();
    return 0;
}

int CNotebookWavePanel::StartPlaying()
{
    StartTimer();
    const int result = sound->Play();
    if (result != 0) {
        // The timer stops before the message is shown, so no tick moves the slider for a sound
        // that is not playing. Without a prompt the failure shows only in the result.
        timer.Stop();
        if (CUserPrompt* prompt = Prompt())
            prompt->ShowMessage("Play sound failed.\n" + sound->LastError());
    }
    return result;
}

long CNotebookWavePanel::LibraryVolume() const
{
    // The slider's 0 to 10000 becomes 0 to -10000; a slider at 2500 gives -2500.
    return -static_cast<long>(volumeSlider->GetValue());
}

void CNotebookWavePanel::ShowFormat()
{
    // ChangeValue, unlike SetValue, sends no text event.
    formatValues[0]->ChangeValue(wxString::Format(wxT("%s"), sound->GetFormatTag() == 1 ? wxT("PCM") : wxT("Unknown")));
    formatValues[1]->ChangeValue(wxString::Format(wxT("%d"), sound->GetChannels()));
    formatValues[2]->ChangeValue(wxString::Format(wxT("%d"), sound->GetSamples()));
    formatValues[3]->ChangeValue(wxString::Format(wxT("%d"), sound->GetBPS()));
    formatValues[4]->ChangeValue(wxString::Format(wxT("%d"), sound->GetBlockAlign()));
    formatValues[5]->ChangeValue(wxString::Format(wxT("%d"), sound->GetABPS()));

    // The slider counts milliseconds. A sound too long for it ends at the
    // largest value; one too short still gets a range to move in.
    const double milliseconds = sound->Duration() * 1000.0;
    // A length that is not finite or is under one millisecond keeps this 1, while 2.5 seconds
    // gives 2500. The comparison with INT_MAX comes before the cast because converting a double
    // too large for int is undefined.
    int end = 1;
    if (std::isfinite(milliseconds) && milliseconds >= 1.0)
        end = milliseconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
    positionSlider->SetRange(0, end);
    positionSlider->SetTickFreq(1000);
    positionSlider->SetValue(0);
}

void CNotebookWavePanel::ClearFormat()
{
    for (wxTextCtrl* value : formatValues)
        value->ChangeValue(wxEmptyString);
    positionSlider->SetValue(0);
}

void CNotebookWavePanel::ReleaseSound()
{
    // Stopped first, so that the slider does not run on after the sound is gone.
    timer.Stop();
    sound.reset();
}

int CNotebookWavePanel::DeleteTempFile(const std::string& newPath)
{
    // An entry's name is no file of ours: never remove what it names.
    if (!deleteOnClose || inMemory || path.empty() || path == newPath)
        return -1;
    // The result is not looked at: 0 means that removal was tried.
    std::remove(path.c_str());
    return 0;
}

void CNotebookWavePanel::StartTimer()
{
    // Starting a running timer restarts it, so the next tick comes a full interval later.
    timer.Start(TickMilliseconds, wxTIMER_CONTINUOUS);
}

void CNotebookWavePanel::StopSound()
{
    // The timer and the slider are reset even when there is no ready sound to stop.
    if (sound && sound->IsReady())
        sound->Stop();
    timer.Stop();
    positionSlider->SetValue(0);
}

void CNotebookWavePanel::OnPlay(wxCommandEvent& event)
{
    if (sound && sound->IsReady()) {
        // The decoded sound starts over: a file from the archive is gone by
        // now, so reading it again would lose the sound.
        sound->Stop();
        positionSlider->SetValue(0);
        StartPlaying();
    } else if (inMemory) {
        // Reached when no sound is ready, for example after a failed load. The source is then
        // decoded afresh from the kept bytes, or below from the file.
        LoadSoundBytes(path, bytes);
    } else {
        LoadSound(path, deleteOnClose);
    }
    event.Skip();
}

void CNotebookWavePanel::OnPause(wxCommandEvent& event)
{
    if (sound && sound->IsReady()) {
        // The button works as a toggle. The slider is not reset here, unlike in OnPlay, so it goes
        // on from where it stood.
        if (sound->IsPlaying()) {
            timer.Stop();
            sound->Pause();
        } else {
            StartPlaying();
        }
    }
    event.Skip();
}

void CNotebookWavePanel::OnStop(wxCommandEvent& event)
{
    StopSound();
    event.Skip();
}

void CNotebookWavePanel::OnPositionChanged(wxScrollEvent& event)
{
    // The position is in the slider's milliseconds. A negative one is raised to 0 first, since as
    // unsigned it would become huge.
    if (sound && sound->IsReady())
        sound->SetPlayPos(static_cast<unsigned int>(std::max(0, event.GetPosition())));
    event.Skip();
}

void CNotebookWavePanel::OnVolumeChanged(wxCommandEvent& event)
{
    // Without a ready sound nothing is lost, because LoadWith reads the slider again.
    if (sound && sound->IsReady())
        sound->SetVolume(LibraryVolume());
    event.Skip();
}

void CNotebookWavePanel::OnTimer(wxTimerEvent& event)
{
    const int value = positionSlider->GetValue();
    const int end = positionSlider->GetMax();
    // With an end of 1200 the ticks give 500, 1000 and 1200, and the fourth stops the sound, so
    // the last stretch is not cut short. Comparing with end - TickMilliseconds rather than adding
    // to value avoids overflow when the end is near INT_MAX.
    if (value < end)
        positionSlider->SetValue(value < end - TickMilliseconds ? value + TickMilliseconds : end);
    else
        StopSound();
    event.Skip();
}
