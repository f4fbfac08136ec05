#pragma once
#include <string>
#include <utility>

#include <wx/timer.h>

#include "BonePose.h"
#include "CreatureDisplays.h"
#include "MediaSinks.h"
#include "ModelObject.h"
#include "NotebookPanel.h"

class CModelCanvas;
struct LayoutSource_t;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListCtrl;
class wxScrollEvent;
class wxSlider;
class wxNotebook;
class wxStaticBox;
class wxStaticText;

// The "Model" page: loads an M2 model from the archives through the model
// library, shows it in a 3D view above the lists of what was loaded, and
// writes it out as a DirectX .x file ("To &X ..") or in any format the
// library writes ("Export As..."), with its textures. Beside the view:
// wireframe, textures and ground grid, the background colour (remembered
// between runs) and one check box per sub-mesh to show or hide it. A
// creature's displays from the client's tables (one entry per distinct set
// of skins, its display ids listed) dress the view and the exports; the
// first is chosen on opening, and the animations carry their names. Below
// the view the sequences by name play in it (skinned on the GPU): play and
// pause, speed, loop, a time slider and the rest pose.
class CNotebookM2Panel : public CNotebookPanel, public CModelSink {
public:
    enum {
        ID_TO_X_FILE = 1111,
        ID_EXPORT_AS = 1112,
        ID_WIREFRAME = 1113,
        ID_TEXTURES = 1114,
        ID_GRID = 1115,
        ID_BACKGROUND = 1116,
        ID_SUB_MESHES = 1117,
        ID_DISPLAY = 1118,
        ID_ANIMATION = 1119,
        ID_PLAY = 1120,
        ID_SPEED = 1121,
        ID_LOOP = 1122,
        ID_TIME = 1123,
        ID_REST_POSE = 1124,
        ID_ANIMATION_TIMER = 1125,
        ID_CLIENT_TIMER = 1126,
    };
    // The time slider's steps over a sequence's length.
    static const int TimeSteps = 1000;
    // Where the view's background colour is remembered (wxConfig), and its
    // colour before the user picks one.
    static const char* const BackgroundKey;
    static wxColour DefaultBackground();

    explicit CNotebookM2Panel(wxWindow* parent);
    ~CNotebookM2Panel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    virtual void OnToXFile(wxCommandEvent& event);
    // Asks for a file and a format (the dialog's filter) and writes the model.
    virtual void OnExportAs(wxCommandEvent& event);

    // Has the model library read the model and its skin and the view show
    // it; 0 on success, -1 after "Model load failed." with the view empty.
    // The two flags are not used.
    int OpenModel(const std::string& archivePath, const std::string& modelName, const std::string& dataDir,
                  bool flagA, bool flagB) override;
    void SetEntrySource(std::shared_ptr<CEntrySource> source) override { openView = std::move(source); }
    void SetClientViews(CClientViews* views) override { clientViews = views; }
    void SetLayouts(const LayoutSource_t* source) override { layouts = source; }

    // For tests.
    wxNotebook* InfoBook() const { return infoBook; }
    wxListCtrl* HeaderList() const { return headerList; }
    wxListCtrl* SkinList() const { return skinList; }
    wxListCtrl* TextureList() const { return textureList; }
    wxString NameLabel() const;
    bool ToXEnabled() const;
    bool ExportAsEnabled() const;
    // Null when the display offers no OpenGL for the view.
    CModelCanvas* Canvas() const { return canvas; }
    wxCheckListBox* SubMeshList() const { return subMeshList; }
    // The model's displays: one entry per set of skins, then "As stored".
    wxChoice* DisplayChoice() const { return displayChoice; }
    // Why the model shows as stored although the client has tables: a table
    // the layouts do not fit; empty otherwise.
    wxString StatusText() const;
    // The textures of types 11 to 13 the chosen display gives (archive names).
    const std::vector<std::string>& ChosenSkins() const { return chosenSkins; }
    // "Rest pose", then the model's sequences by name.
    wxChoice* AnimationChoice() const { return animationChoice; }
    wxButton* PlayButton() const { return playButton; }
    wxChoice* SpeedChoice() const { return speedChoice; }
    wxCheckBox* LoopBox() const { return loopBox; }
    wxSlider* TimeSlider() const { return timeSlider; }
    bool Playing() const { return playing; }
    // The moment shown: the sequence (-1: the rest pose) and its time.
    int Sequence() const { return sequence; }
    double Seconds() const { return seconds; }
    // Moves the playing animation on by that much of real time (the timer's step).
    void Advance(double realSeconds);
    wxCheckBox* WireframeBox() const { return wireframeBox; }
    wxCheckBox* TexturesBox() const { return texturesBox; }
    wxCheckBox* GridBox() const { return gridBox; }
    wxColourPickerCtrl* BackgroundPicker() const { return backgroundPicker; }

private:
    // Fills the three lists from what the model object loaded (empties them
    // when nothing is loaded).
    void ShowModelInfo();
    // Hands what the model object loaded to the view and lists its
    // sub-meshes (empties both when nothing is loaded).
    void ShowModelView(bool loaded);

    void OnViewToggle(wxCommandEvent& event);
    void OnSubMeshToggle(wxCommandEvent& event);
    void OnBackground(wxColourPickerEvent& event);
    void OnDisplay(wxCommandEvent& event);
    void OnAnimation(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnSpeed(wxCommandEvent& event);
    void OnTime(wxScrollEvent& event);
    void OnRestPose(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Dresses the model shown as stored once the client's tables are there.
    void OnClientTimer(wxTimerEvent& event);
    // Lists the loaded model's sequences and goes to the rest pose.
    void ListAnimations();
    // Hands the view the pose of the moment shown and moves the slider there.
    void ShowPose();
    void SetPlaying(bool on);
    // Reads the model's displays and its animation names from the client's
    // tables (where the model came from) and dresses it as the first.
    void FindDisplays(const std::string& archivePath, const std::string& modelName, const std::string& dataDir);
    // Dresses the model as the display set at index (none past the sets).
    void Dress(size_t index);
    // The display list and status while the client's tables are read.
    void ShowAsStored(const std::string& modelName);

    CModelObject model;
    std::shared_ptr<CEntrySource> openView;   // an open data folder's merged view
    const LayoutSource_t* layouts = nullptr;  // the window's; null: the carried ones only
    std::string loadedName;                   // the model's archive name
    std::vector<CreatureDisplays::SkinSet_t> skinSets;
    std::vector<std::string> chosenSkins;
    // The data folder's merged view a single archive's tables come from, kept between models.
    std::string clientFolder;
    std::shared_ptr<CEntrySource> clientView;
    CClientViews* clientViews = nullptr;   // the window's, prepared as the archive opened
    CBonePose pose;              // the model shown, for its animations
    int sequence = -1;
    double seconds = 0;          // in the sequence
    double globalSeconds = 0;    // the global sequences' clock
    bool playing = false;
    double speed = 1.0;
    wxTimer animationTimer;
    wxTimer clientTimer;
    // The model that waits for the client folder's merged view.
    std::string waitingArchive, waitingFolder;
    wxLongLong lastTick = 0;

    wxNotebook* infoBook = nullptr;
    wxPanel* texturePage = nullptr;
    wxPanel* skinPage = nullptr;
    wxPanel* headerPage = nullptr;
    wxStaticBox* infoBox = nullptr;
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    wxStaticText* statusLabel = nullptr;
    wxListCtrl* headerList = nullptr;
    wxListCtrl* skinList = nullptr;
    wxPanel* animPage = nullptr;
    wxListCtrl* textureList = nullptr;
    wxPanel* spacer = nullptr;
    wxButton* toXButton = nullptr;
    wxButton* exportAsButton = nullptr;
    CModelCanvas* canvas = nullptr;
    wxWindow* viewWindow = nullptr;   // the canvas, or a note saying why there is none
    wxCheckBox* wireframeBox = nullptr;
    wxCheckBox* texturesBox = nullptr;
    wxCheckBox* gridBox = nullptr;
    wxStaticText* backgroundLabel = nullptr;
    wxColourPickerCtrl* backgroundPicker = nullptr;
    wxStaticText* subMeshLabel = nullptr;
    wxCheckListBox* subMeshList = nullptr;
    wxStaticText* displayLabel = nullptr;
    wxChoice* displayChoice = nullptr;
    wxChoice* animationChoice = nullptr;
    wxButton* playButton = nullptr;
    wxChoice* speedChoice = nullptr;
    wxCheckBox* loopBox = nullptr;
    wxSlider* timeSlider = nullptr;
    wxButton* restButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
