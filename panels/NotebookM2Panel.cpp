#include "NotebookM2Panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/time.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "AnimationNames.h"
#include "ChainedEntrySource.h"
#include "ClientViews.h"
#include "LayoutSource.h"
#include "ModelCanvas.h"
#include "ModelStrings.h"
#include "RenderModel.h"
#include "UserPrompt.h"
#include "VellumObject.h"
#include "WxText.h"

using Figurant::Widen;

namespace {
// A check list row beside its text: the check box, its gaps, a scroll bar.
const int SubMeshRowExtra = 48;
} // namespace

wxBEGIN_EVENT_TABLE(CNotebookM2Panel, CNotebookPanel)
    EVT_BUTTON(CNotebookM2Panel::ID_TO_X_FILE, CNotebookM2Panel::OnToXFile)
    EVT_CHOICE(CNotebookM2Panel::ID_DISPLAY, CNotebookM2Panel::OnDisplay)
    EVT_CHOICE(CNotebookM2Panel::ID_ANIMATION, CNotebookM2Panel::OnAnimation)
    EVT_BUTTON(CNotebookM2Panel::ID_PLAY, CNotebookM2Panel::OnPlay)
    EVT_CHOICE(CNotebookM2Panel::ID_SPEED, CNotebookM2Panel::OnSpeed)
    EVT_COMMAND_SCROLL(CNotebookM2Panel::ID_TIME, CNotebookM2Panel::OnTime)
    EVT_BUTTON(CNotebookM2Panel::ID_REST_POSE, CNotebookM2Panel::OnRestPose)
    EVT_TIMER(CNotebookM2Panel::ID_ANIMATION_TIMER, CNotebookM2Panel::OnTimer)
    EVT_TIMER(CNotebookM2Panel::ID_CLIENT_TIMER, CNotebookM2Panel::OnClientTimer)
    EVT_BUTTON(CNotebookM2Panel::ID_EXPORT_AS, CNotebookM2Panel::OnExportAs)
    EVT_CHECKBOX(CNotebookM2Panel::ID_WIREFRAME, CNotebookM2Panel::OnViewToggle)
    EVT_CHECKBOX(CNotebookM2Panel::ID_TEXTURES, CNotebookM2Panel::OnViewToggle)
    EVT_CHECKBOX(CNotebookM2Panel::ID_GRID, CNotebookM2Panel::OnViewToggle)
    EVT_CHECKLISTBOX(CNotebookM2Panel::ID_SUB_MESHES, CNotebookM2Panel::OnSubMeshToggle)
    EVT_COLOURPICKER_CHANGED(CNotebookM2Panel::ID_BACKGROUND, CNotebookM2Panel::OnBackground)
wxEND_EVENT_TABLE()

const char* const CNotebookM2Panel::BackgroundKey = "ModelBackground";

wxColour CNotebookM2Panel::DefaultBackground()
{
    return wxColour(58, 62, 70);
}

namespace {
// How long a model waits for the client's tables before it shows as stored,
// and how often it looks for them after.
const std::chrono::milliseconds ClientWait(250);
const int ClientPollMs = 50;
} // namespace

CNotebookM2Panel::CNotebookM2Panel(wxWindow* parent)
    : CNotebookPanel(parent, PT_M2, KindTitle("model"), 0), animationTimer(this, ID_ANIMATION_TIMER),
      clientTimer(this, ID_CLIENT_TIMER)
{
}

CNotebookM2Panel::~CNotebookM2Panel()
{
    animationTimer.Stop();
    clientTimer.Stop();
}

int CNotebookM2Panel::CreateControls()
{
    infoBook = new wxNotebook(this, wxID_ANY);
    texturePage = new wxPanel(infoBook, wxID_ANY);
    skinPage = new wxPanel(infoBook, wxID_ANY);
    headerPage = new wxPanel(infoBook, wxID_ANY);
    infoBox = new wxStaticBox(this, wxID_ANY, wxT("Info"));
    nameBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    nameLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    headerList = new wxListCtrl(headerPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN);
    skinList = new wxListCtrl(skinPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN);
    animPage = new wxPanel(infoBook, wxID_ANY);
    textureList = new wxListCtrl(texturePage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxBORDER_SUNKEN);
    spacer = new wxPanel(this, wxID_ANY);
    toXButton = new wxButton(this, ID_TO_X_FILE, wxT("To &X .."));
    exportAsButton = new wxButton(this, ID_EXPORT_AS, wxT("Export As..."));

    // The view and its controls.
    const wxGLAttributes attributes = CModelCanvas::Attributes();
    if (wxGLCanvas::IsDisplaySupported(attributes)) {
        canvas = new CModelCanvas(this, attributes);
        viewWindow = canvas;
    } else {
        viewWindow = new wxStaticText(this, wxID_ANY, wxT("The model view needs OpenGL, which this display lacks."));
    }
    wireframeBox = new wxCheckBox(this, ID_WIREFRAME, wxT("&Wireframe"));
    texturesBox = new wxCheckBox(this, ID_TEXTURES, wxT("&Textures"));
    gridBox = new wxCheckBox(this, ID_GRID, wxT("Ground &grid"));
    backgroundLabel = new wxStaticText(this, wxID_ANY, wxT("Background"));
    wxColour background = DefaultBackground();
    if (wxConfigBase* config = wxConfigBase::Get()) {
        wxString remembered;
        if (config->Read(BackgroundKey, &remembered) && wxColour(remembered).IsOk())
            background = wxColour(remembered);
    }
    backgroundPicker = new wxColourPickerCtrl(this, ID_BACKGROUND, background);
    subMeshLabel = new wxStaticText(this, wxID_ANY, wxT("Sub-meshes"));
    subMeshList = new wxCheckListBox(this, ID_SUB_MESHES);
    displayLabel = new wxStaticText(this, wxID_ANY, wxT("Display"));
    displayChoice = new wxChoice(this, ID_DISPLAY);
    // A long message is cut to the column (whole in its tip) rather than
    // pushing the view aside.
    statusLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    statusLabel->SetMinSize(wxSize(170, -1));
    animationChoice = new wxChoice(this, ID_ANIMATION);
    playButton = new wxButton(this, ID_PLAY, wxT("Play"));
    speedChoice = new wxChoice(this, ID_SPEED);
    for (const wxChar* label : {wxT("0.25x"), wxT("0.5x"), wxT("1x"), wxT("2x")})
        speedChoice->Append(label);
    speedChoice->SetSelection(2);
    loopBox = new wxCheckBox(this, ID_LOOP, wxT("&Loop"));
    loopBox->SetValue(true);
    timeSlider = new wxSlider(this, ID_TIME, 0, 0, TimeSteps);
    restButton = new wxButton(this, ID_REST_POSE, wxT("&Rest pose"));
    return 0;
}

int CNotebookM2Panel::LayoutControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    // The view fills the page above the rest: the sub-mesh list on its
    // right, the view's switches in a row below it.
    auto* meshes = new wxBoxSizer(wxVERTICAL);
    meshes->Add(displayLabel, 0, wxBOTTOM, 2);
    meshes->Add(displayChoice, 0, wxEXPAND | wxBOTTOM, 4);
    meshes->Add(statusLabel, 0, wxEXPAND | wxBOTTOM, 4);
    meshes->Add(subMeshLabel, 0, wxBOTTOM, 2);
    meshes->Add(subMeshList, 1, wxEXPAND);
    subMeshList->SetMinSize(wxSize(170, 40));
    auto* view = new wxBoxSizer(wxHORIZONTAL);
    view->Add(viewWindow, 1, wxEXPAND);
    view->Add(meshes, 0, wxEXPAND | wxLEFT, 4);
    top->Add(view, 3, wxEXPAND | wxALL, 2);
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    switches->Add(wireframeBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    switches->Add(texturesBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    switches->Add(gridBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    switches->AddStretchSpacer(1);
    switches->Add(backgroundLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    switches->Add(backgroundPicker, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(switches, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    auto* animation = new wxBoxSizer(wxHORIZONTAL);
    animation->Add(animationChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    animation->Add(playButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    animation->Add(speedChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    animation->Add(loopBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    animation->Add(timeSlider, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    animation->Add(restButton, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(animation, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);

    // Stretched across the strip's height; centring on top of that is
    // refused by the toolkit's sizer checks.
    auto* strip = new wxStaticBoxSizer(nameBox, wxHORIZONTAL);
    strip->Add(nameLabel, 1, wxEXPAND, 0);
    top->Add(strip, 0, wxEXPAND);

    const std::pair<wxPanel*, wxListCtrl*> lists[] = {
        {headerPage, headerList}, {skinPage, skinList}, {texturePage, textureList}};
    for (const auto& page : lists) {
        auto* fill = new wxBoxSizer(wxHORIZONTAL);
        fill->Add(page.second, 1, wxEXPAND);
        page.first->SetSizer(fill);
    }

    infoBook->AddPage(headerPage, wxT("M2 Header"), false);
    infoBook->AddPage(skinPage, wxT("Skin Header"), false);
    infoBook->AddPage(animPage, wxT("Anim Header"), false);
    infoBook->AddPage(texturePage, wxT("Texture Info"), false);

    auto* info = new wxStaticBoxSizer(infoBox, wxHORIZONTAL);
    // The lists scroll: a few rows of them leave the view the room.
    infoBook->SetMinSize(wxSize(100, 120));
    info->Add(infoBook, 1, wxEXPAND);
    top->Add(info, 2, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(spacer, 1, wxEXPAND);
    buttons->Add(exportAsButton, 0, 0);
    buttons->Add(toXButton, 0, 0);
    top->Add(buttons, 0, wxEXPAND);

    SetSizer(top);
    toXButton->Enable(false);   // nothing to export until a model is loaded
    exportAsButton->Enable(false);
    texturesBox->SetValue(true);
    gridBox->SetValue(true);
    if (canvas != nullptr) {
        canvas->SetTextures(true);
        canvas->SetGrid(true);
        canvas->SetBackground(backgroundPicker->GetColour());
    }
    Layout();
    Refresh();
    Update();
    return 0;
}

void CNotebookM2Panel::ShowFileName(const wxString& name)
{
    nameLabel->SetLabelText(name);
}

wxString CNotebookM2Panel::NameLabel() const
{
    return nameLabel->GetLabelText();
}

wxString CNotebookM2Panel::StatusText() const
{
    return statusLabel->GetLabelText();
}

int CNotebookM2Panel::OpenModel(const std::string& archivePath, const std::string& modelName,
                                const std::string& dataDir, bool, bool)
{
    const int found = openView ? model.UseSource(openView) : model.Init(Widen(dataDir), true);
    clientTimer.Stop();
    if (found == 0 && model.LoadModel(Widen(archivePath), Widen(modelName)) == 0) {
        // A single archive's displays come from the client folder around
        // it; reading a whole client takes a while, so unless its view is
        // there soon the model shows as stored and is dressed when it is.
        if (!openView && clientViews != nullptr && !clientViews->Ready(dataDir, ClientWait)) {
            ShowAsStored(modelName);
            waitingArchive = archivePath;
            waitingFolder = dataDir;
            clientTimer.Start(ClientPollMs);
        } else {
            FindDisplays(archivePath, modelName, dataDir);
        }
        ShowModelInfo();
        ShowModelView(true);
        ListAnimations();
        toXButton->Enable(true);
        exportAsButton->Enable(true);
        return 0;
    }
    // A failed load can leave the new model beside the previous skin, or the
    // previous model under the new name; neither may be exported as this one.
    model = CModelObject();
    skinSets.clear();
    chosenSkins.clear();
    displayChoice->Clear();
    displayChoice->Enable(false);
    statusLabel->SetLabelText(wxEmptyString);
    ShowModelInfo();
    ShowModelView(false);
    ListAnimations();
    toXButton->Enable(false);
    exportAsButton->Enable(false);
    if (CUserPrompt* prompt = Prompt())
        prompt->ShowMessage("Model load failed.");
    return -1;
}

namespace {

void Fill(wxListCtrl* list, const std::vector<wxString>& titles, const CModelObject::Rows_t& rows)
{
    list->ClearAll();
    for (size_t c = 0; c < titles.size(); ++c)
        list->InsertColumn(static_cast<long>(c), titles[c]);
    for (const auto& cells : rows) {
        const long row = list->InsertItem(list->GetItemCount(), cells.empty() ? wxString() : wxString(cells[0]));
        for (size_t c = 1; c < cells.size() && c < titles.size(); ++c)
            list->SetItem(row, static_cast<long>(c), wxString(cells[c]));
    }
    // Wide enough for the title and for every cell: a column of short
    // cells ("Type": 0, 1) sized to them alone cuts its title.
    for (size_t c = 0; c < titles.size(); ++c) {
        const int column = static_cast<int>(c);
        list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int title = list->GetColumnWidth(column);
        if (rows.empty())
            continue;
        list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        if (list->GetColumnWidth(column) < title)
            list->SetColumnWidth(column, title);
    }
}

} // namespace

void CNotebookM2Panel::FindDisplays(const std::string& archivePath, const std::string& modelName,
                                    const std::string& dataDir)
{
    loadedName = modelName;
    std::shared_ptr<CEntrySource> tables = openView;
    if (!tables) {
        // A single archive rarely holds the tables: the client keeps them in
        // its locale archives, which the data folder's merged view reads.
        std::error_code code;
        if (clientViews != nullptr) {
            clientFolder = dataDir;
            clientView = clientViews->Get(dataDir);
        } else if (dataDir != clientFolder) {
            clientFolder = dataDir;
            clientView.reset();
            CVellumObject client;
            if (std::filesystem::is_directory(dataDir, code) && client.Open(dataDir) == 0)
                clientView = client.EntrySource();
        }
        CVellumObject archive;
        tables = std::make_shared<CChainedEntrySource>(std::vector<std::shared_ptr<CEntrySource>>{
            archive.Open(archivePath) == 0 ? archive.EntrySource() : nullptr, clientView});
    }
    // A user's .dbd folder wins over the layouts carried. Tables that are
    // missing leave the model as stored; tables that cannot be read or laid
    // out do too, saying why.
    LayoutSettings_t settings;
    if (layouts != nullptr) {
        settings.dbd = layouts->dbd;
        settings.build = layouts->build;
    }
    std::vector<CreatureDisplays::Display_t> displays;
    std::string error;
    const int found = CreatureDisplays::Find(*tables, modelName, settings, displays, error);
    wxString status = found == CreatureDisplays::CD_BROKEN ? WxText::ToWx(error) : wxString();
    skinSets = CreatureDisplays::SkinSets(displays);
    displayChoice->Clear();
    for (const CreatureDisplays::SkinSet_t& set : skinSets) {
        wxString ids, skins;
        for (uint32_t id : set.displayIds)
            ids += (ids.empty() ? wxString() : wxString(wxT(", "))) + wxString::Format(wxT("%u"), id);
        for (const std::string& skin : set.skins) {
            if (!skin.empty())
                skins += (skins.empty() ? wxString() : wxString(wxT(", "))) + WxText::ToWx(skin);
        }
        displayChoice->Append(ids + wxT(": ") + skins);
    }
    displayChoice->Append(wxT("As stored"));
    displayChoice->SetSelection(0);
    displayChoice->Enable(!skinSets.empty());

    CAnimationNames names;
    error.clear();
    if (names.Load(*tables, settings, error) != 0 && !error.empty())
        status += (status.empty() ? wxString() : wxString(wxT("; "))) + WxText::ToWx(error);
    statusLabel->SetLabelText(status);
    statusLabel->SetToolTip(status);
    Geometry::Model_t geometry;
    model.LoadedGeometry(geometry);
    std::vector<CAnimationNames::Sequence_t> sequences;
    for (const Geometry::Sequence_t& sequence : geometry.sequences)
        sequences.push_back({sequence.id, sequence.variation});
    model.SetSequenceNames(names.Names(sequences));
    Dress(0);
}

void CNotebookM2Panel::Dress(size_t index)
{
    chosenSkins.clear();
    if (index < skinSets.size()) {
        for (const std::string& skin : skinSets[index].skins)
            chosenSkins.push_back(skin.empty() ? skin : CreatureDisplays::SkinPath(loadedName, skin));
    }
    model.SetTypedTextures(chosenSkins);
}

void CNotebookM2Panel::OnDisplay(wxCommandEvent& event)
{
    const int chosen = displayChoice->GetSelection();
    Dress(chosen < 0 ? skinSets.size() : static_cast<size_t>(chosen));
    ShowModelView(true);
    event.Skip();
}

void CNotebookM2Panel::ShowModelInfo()
{
    CModelObject::Rows_t header, skinHeader, textures;
    model.Describe(header, skinHeader, textures);
    Fill(headerList, {wxT("Field"), wxT("Value")}, header);
    Fill(skinList, {wxT("Field"), wxT("Value")}, skinHeader);
    Fill(textureList, {wxT("#"), wxT("Type"), wxT("Flags"), wxT("File name")}, textures);
}

void CNotebookM2Panel::ShowModelView(bool loaded)
{
    auto prepared = std::make_unique<CRenderModel>();
    if (loaded)
        prepared->Build(model);
    pose = prepared->Pose();
    subMeshList->Clear();
    for (const Render::Batch_t& batch : prepared->Batches()) {
        const int row = subMeshList->Append(wxString::Format(wxT("Key %u (#%u, %u triangles)"), batch.meshKey,
                                                             unsigned(batch.number), batch.indexCount / 3));
        subMeshList->Check(static_cast<unsigned>(row), true);
    }
    // The list is as wide as its longest label (with the check box before
    // it and room for a scroll bar), so no label is cut.
    int widest = subMeshLabel->GetBestSize().x;
    for (unsigned row = 0; row < subMeshList->GetCount(); ++row)
        widest = std::max(widest, subMeshList->GetTextExtent(subMeshList->GetString(row)).x + SubMeshRowExtra);
    if (widest > subMeshList->GetMinSize().x) {
        subMeshList->SetMinSize(wxSize(widest, subMeshList->GetMinSize().y));
        Layout();
    }
    if (canvas != nullptr)
        canvas->ShowModel(std::move(prepared));
    ShowPose();
}

void CNotebookM2Panel::ListAnimations()
{
    SetPlaying(false);
    sequence = -1;
    seconds = globalSeconds = 0;
    animationChoice->Clear();
    animationChoice->Append(wxT("Rest pose"));
    for (const Geometry::Sequence_t& each : pose.Sequences()) {
        const wxString name = each.name.empty() ? wxString::Format(wxT("Anim%u"), unsigned(each.id)) : WxText::ToWx(each.name);
        animationChoice->Append(each.keysInModel ? name : name + wxT(" (keys in an .anim file)"));
    }
    animationChoice->SetSelection(0);
    const bool any = !pose.Sequences().empty() && pose.Bones() > 0;
    for (wxWindow* control : std::initializer_list<wxWindow*>{animationChoice, playButton, speedChoice, loopBox,
                                                              timeSlider, restButton})
        control->Enable(any);
    ShowPose();
}

void CNotebookM2Panel::ShowPose()
{
    std::vector<float> bones;
    double length = 0;
    if (sequence >= 0 && static_cast<size_t>(sequence) < pose.Sequences().size()) {
        pose.Evaluate(sequence, seconds, globalSeconds, bones);
        length = pose.Sequences()[static_cast<size_t>(sequence)].length / 1000.0;
    }
    timeSlider->SetValue(length > 0 ? static_cast<int>(std::min(1.0, seconds / length) * TimeSteps) : 0);
    if (canvas != nullptr)
        canvas->SetBones(std::move(bones));
}

void CNotebookM2Panel::SetPlaying(bool on)
{
    playing = on && sequence >= 0;
    playButton->SetLabel(playing ? wxT("Pause") : wxT("Play"));
    if (playing) {
        lastTick = wxGetLocalTimeMillis();
        animationTimer.Start(33);
    } else {
        animationTimer.Stop();
    }
}

void CNotebookM2Panel::Advance(double realSeconds)
{
    if (!playing || sequence < 0)
        return;
    const double step = std::max(0.0, realSeconds) * speed;
    const double length = pose.Sequences()[static_cast<size_t>(sequence)].length / 1000.0;
    seconds += step;
    globalSeconds += step;
    if (seconds >= length) {
        if (loopBox->GetValue() && length > 0) {
            seconds = std::fmod(seconds, length);
        } else {
            seconds = length;
            SetPlaying(false);
        }
    }
    ShowPose();
}

void CNotebookM2Panel::ShowAsStored(const std::string& modelName)
{
    loadedName = modelName;
    skinSets.clear();
    displayChoice->Clear();
    displayChoice->Append(wxT("As stored"));
    displayChoice->SetSelection(0);
    displayChoice->Enable(false);
    statusLabel->SetLabelText(wxT("Reading the client's tables..."));
    Dress(0);
}

void CNotebookM2Panel::OnClientTimer(wxTimerEvent&)
{
    if (clientViews == nullptr || !clientViews->Ready(waitingFolder, std::chrono::milliseconds(0)))
        return;
    clientTimer.Stop();
    FindDisplays(waitingArchive, loadedName, waitingFolder);
    ShowModelInfo();
    ShowModelView(true);
    ListAnimations();
}

void CNotebookM2Panel::OnTimer(wxTimerEvent&)
{
    const wxLongLong now = wxGetLocalTimeMillis();
    const double elapsed = (now - lastTick).ToDouble() / 1000.0;
    lastTick = now;
    Advance(std::min(elapsed, 0.25));
}

void CNotebookM2Panel::OnAnimation(wxCommandEvent& event)
{
    const int chosen = animationChoice->GetSelection();
    sequence = chosen <= 0 ? -1 : chosen - 1;
    seconds = 0;
    if (sequence < 0)
        SetPlaying(false);
    ShowPose();
    event.Skip();
}

void CNotebookM2Panel::OnPlay(wxCommandEvent& event)
{
    SetPlaying(!playing);
    event.Skip();
}

void CNotebookM2Panel::OnSpeed(wxCommandEvent& event)
{
    const double speeds[] = {0.25, 0.5, 1.0, 2.0};
    const int chosen = speedChoice->GetSelection();
    speed = chosen >= 0 && chosen < 4 ? speeds[chosen] : 1.0;
    event.Skip();
}

void CNotebookM2Panel::OnTime(wxScrollEvent& event)
{
    if (sequence >= 0) {
        const double length = pose.Sequences()[static_cast<size_t>(sequence)].length / 1000.0;
        seconds = length * timeSlider->GetValue() / TimeSteps;
        ShowPose();
    }
    event.Skip();
}

void CNotebookM2Panel::OnRestPose(wxCommandEvent& event)
{
    SetPlaying(false);
    sequence = -1;
    seconds = 0;
    animationChoice->SetSelection(0);
    ShowPose();
    event.Skip();
}

void CNotebookM2Panel::OnViewToggle(wxCommandEvent& event)
{
    if (canvas != nullptr) {
        canvas->SetWireframe(wireframeBox->GetValue());
        canvas->SetTextures(texturesBox->GetValue());
        canvas->SetGrid(gridBox->GetValue());
    }
    event.Skip();
}

void CNotebookM2Panel::OnSubMeshToggle(wxCommandEvent& event)
{
    std::vector<bool> hidden(subMeshList->GetCount());
    for (unsigned row = 0; row < subMeshList->GetCount(); ++row)
        hidden[row] = !subMeshList->IsChecked(row);
    if (canvas != nullptr)
        canvas->SetHidden(hidden);
    event.Skip();
}

void CNotebookM2Panel::OnBackground(wxColourPickerEvent& event)
{
    const wxColour colour = event.GetColour();
    if (wxConfigBase* config = wxConfigBase::Get())
        config->Write(BackgroundKey, colour.GetAsString(wxC2S_HTML_SYNTAX));
    if (canvas != nullptr)
        canvas->SetBackground(colour);
    event.Skip();
}

bool CNotebookM2Panel::ToXEnabled() const
{
    return toXButton->IsEnabled();
}

bool CNotebookM2Panel::ExportAsEnabled() const
{
    return exportAsButton->IsEnabled();
}

void CNotebookM2Panel::OnToXFile(wxCommandEvent& event)
{
    CUserPrompt* prompt = Prompt();
    // Without a loaded model there is nothing to write (the button is off then).
    if (prompt != nullptr && toXButton->IsEnabled()) {
        CUserPrompt::FileDialog_t dialog;
        dialog.message = "Save .x file...";
        dialog.defaultFile = WxText::FromWx(WxText::AfterLastSeparator(nameLabel->GetLabelText()) + wxT(".x"));
        dialog.wildcard = ".X Files (*.x)|*.x";
        std::string chosen;
        // The dialog's path is in the platform's multibyte encoding; the
        // library takes it as the wide path it is.
        if (prompt->ChooseSaveFile(dialog, chosen) && model.ToXFile(WxText::ToWx(chosen).ToStdWstring()) != 0)
            prompt->ShowMessage("Extract model failed.");
    }
    event.Skip();
}

namespace {

bool EndsWithNoCase(const wxString& text, const wxString& end)
{
    return text.Length() >= end.Length() && text.Right(end.Length()).IsSameAs(end, false);
}

} // namespace

// The filter picked in the dialog names the format: a file name without that
// extension gets it appended.
void CNotebookM2Panel::OnExportAs(wxCommandEvent& event)
{
    CUserPrompt* prompt = Prompt();
    // Like "To &X ..": off while no model is loaded.
    if (prompt != nullptr && exportAsButton->IsEnabled()) {
        const auto formats = CModelObject::ExportFormats();
        CUserPrompt::FileDialog_t dialog;
        dialog.message = "Export model as...";
        dialog.defaultFile =
            WxText::FromWx(WxText::AfterLastSeparator(nameLabel->GetLabelText()) + wxString(formats.front().first));
        wxString wildcard;
        for (const auto& format : formats) {
            const wxString pattern = wxT("*") + wxString(format.first);
            wildcard += (wildcard.empty() ? wxString() : wxString(wxT("|"))) + wxString(format.second) + wxT(" (") +
                        pattern + wxT(")|") + pattern;
        }
        dialog.wildcard = WxText::FromWx(wildcard);
        std::string chosen;
        int filter = -1;
        if (prompt->ChooseSaveFileAndFilter(dialog, chosen, filter)) {
            wxString path = WxText::ToWx(chosen);
            if (filter >= 0 && static_cast<size_t>(filter) < formats.size()) {
                if (!EndsWithNoCase(path, formats[filter].first))
                    path += wxString(formats[filter].first);
            } else if (!CModelObject::IsExportFormat(path.ToStdWstring())) {
                path += wxString(formats.front().first);
            }
            if (model.ToFile(path.ToStdWstring()) != 0) {
                const std::string why = model.LastExport().error;
                prompt->ShowMessage("Export model failed." + (why.empty() ? std::string() : "\n" + why));
            }
        }
    }
    event.Skip();
}
