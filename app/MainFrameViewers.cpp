// Opening an entry or a loose file in the viewer for its kind.
#include "MainFrame.h"

#include <wx/treectrl.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "MPQBLPObject.h"
#include "MPQM2Object.h"
#include "MPQWaveObject.h"
#include "GridSink.h"
#include "MediaSinks.h"
#include "NotebookPanel.h"
#include "PathGuard.h"
#include "TableFile.h"
#include "UserPrompt.h"
#include "WxText.h"
#include "WxTreeControl.h"

namespace {

using Viewer = int (CMainFrame::*)(const MPQData::TFileData&);

// The one place that says which suffix has which viewer.
const std::map<CMPQTreeObject::SuffixType, Viewer>& Dispatch()
{
    static const std::map<CMPQTreeObject::SuffixType, Viewer> table = {
        {CMPQTreeObject::ST_DBC, &CMainFrame::ViewTableEntry},
        {CMPQTreeObject::ST_BLP, &CMainFrame::ViewTextureEntry},
        {CMPQTreeObject::ST_WAV, &CMainFrame::ViewSoundEntry},
        {CMPQTreeObject::ST_MP3, &CMainFrame::ViewSoundEntry},
        {CMPQTreeObject::ST_M2, &CMainFrame::ViewModelEntry},
    };
    return table;
}

template <class Panel>
Panel* As(CNotebookPanel* panel)
{
    return dynamic_cast<Panel*>(panel);
}

} // namespace

void CMainFrame::OnTreeItemActivated(wxTreeEvent& event)
{
    currentItem = CWxTreeControl::ToItem(event.GetItem());
    OpenItem(currentItem);
    event.Skip();
}

int CMainFrame::OpenItem(TreeItem item)
{
    const MPQData::TFileData* record = treeObject.GetFileData(item);
    if (record == nullptr)
        return -1;
    const auto type = CMPQTreeObject::GetSuffixType(CMPQTreeObject::SuffixOf(record->name));
    const auto viewer = Dispatch().find(type);
    if (viewer == Dispatch().end())
        return 0;
    // The record lives in the tree model, which a viewer never rescans.
    return (this->*(viewer->second))(*record);
}

int CMainFrame::ExtractToCache(const std::string& entryName, std::string& localPath)
{
    // The entry's plain name is outside input: it must name one file inside
    // the cache folder and nothing else.
    const size_t cut = entryName.rfind('\\');
    const std::string plain = cut == std::string::npos ? entryName : entryName.substr(cut + 1);
    std::string why;
    if (!folders.PrepareCache(why)) {
        // Said, so a user started from a desktop menu knows what to mend.
        prompt->ShowMessage("Extract data failed.\n" + why);
        return -1;
    }
    if (!PathGuard::IsSafeFileName(plain)) {
        prompt->ShowMessage("Extract data failed.");
        return -1;
    }
    const std::string path = folders.CachePath(plain);
    if (archiveObject.ExtractFile(entryName, path) != 0) {
        prompt->ShowMessage("Extract data failed.");
        return -1;
    }
    localPath = path;
    return 0;
}

int CMainFrame::ViewTableEntry(const MPQData::TFileData& record)
{
    std::string local;
    if (ExtractToCache(record.name, local) != 0)
        return -1;
    return ShowDBCFile(record.name, local, true);
}

int CMainFrame::ViewTextureEntry(const MPQData::TFileData& record)
{
    std::string local;
    if (ExtractToCache(record.name, local) != 0)
        return -1;
    return ShowBLPFile(record.name, local, true);
}

int CMainFrame::ViewSoundEntry(const MPQData::TFileData& record)
{
    std::string local;
    if (ExtractToCache(record.name, local) != 0)
        return -1;
    return ShowWaveFile(record.name, local, true);
}

int CMainFrame::ViewModelEntry(const MPQData::TFileData& record)
{
    return ShowModelFile(archiveObject.ArchiveName(), record.name);
}

// Tables: the frame fetches the page, then the sequence the command-line
// companion and the tests use drives it.
int CMainFrame::ShowDBCFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    CNotebookPanel* panel = panelManager.ShowPanel(PT_DBC, true);
    auto* grid = As<CDBCGridSink>(panel);
    if (grid == nullptr) {
        if (deleteOnClose)
            std::remove(localPath.c_str());   // the cache keeps nothing it was not shown
        return -1;
    }
    panel->ShowFileName(WxText::ToWx(titleName));
    return TableFile::Show(TableFile::TF_DBC, localPath, deleteOnClose, fieldManager, grid, nullptr, prompt,
                           &layoutSource);
}

int CMainFrame::ShowWDBFile(const std::string& path)
{
    CNotebookPanel* panel = panelManager.ShowPanel(PT_WDB, true);
    auto* grid = As<CWDBGridSink>(panel);
    if (grid == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(path));
    return TableFile::Show(TableFile::TF_WDB, path, false, fieldManager, nullptr, grid, prompt);
}

int CMainFrame::ShowBLPFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    CMPQBLPObject object;
    // The PNG is only for showing: it goes into the cache, never beside a
    // loose texture in the user's folder.
    std::string why;
    if (!folders.PrepareCache(why)) {
        if (deleteOnClose)
            std::remove(localPath.c_str());
        return -1;
    }
    object.SetPngFolder(folders.CacheFolder());
    folders.NoteCacheFile(folders.CacheFolder() + PathGuard::PlainName(localPath) + ".png");
    if (object.Open(localPath, deleteOnClose) != 0)
        return -1;
    CNotebookPanel* panel = panelManager.ShowPanel(PT_BLP, true);
    auto* image = As<CImageSink>(panel);
    if (image == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(titleName));
    object.Attach(image);
    return object.ShowImage();
}

int CMainFrame::ShowWaveFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    CMPQWaveObject object;
    if (object.Open(localPath, deleteOnClose) != 0)
        return -1;
    CNotebookPanel* panel = panelManager.ShowPanel(PT_WAVE, true);
    auto* sound = As<CSoundSink>(panel);
    if (sound == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(titleName));
    object.Attach(sound);
    return object.ShowSound();
}

int CMainFrame::ShowModelFile(const std::string& archivePath, const std::string& entryName)
{
    CNotebookPanel* panel = panelManager.ShowPanel(PT_M2, true);
    auto* model = As<CModelSink>(panel);
    if (model == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(entryName));
    CMPQM2Object object;
    object.Attach(model);
    if (archiveObject.IsFolder())
        object.openView = archiveObject.EntrySource();
    return object.ShowModel(archivePath, entryName, ModelDataDirectory(), false, true);
}

std::string CMainFrame::ModelDataDirectory() const
{
    // The other archives of the client lie beside the open one.
    const std::filesystem::path folder = std::filesystem::path(archiveObject.ArchiveName()).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Loose files from disk: a dialog, then the viewer; a message when it fails.
void CMainFrame::OpenLooseFile(const char* message, const char* defaultFile, const char* wildcard,
                               int (CMainFrame::*show)(const std::string&, const std::string&, bool),
                               const char* failure)
{
    CUserPrompt::FileDialog_t dialog;
    dialog.message = message;
    dialog.defaultFile = defaultFile;
    dialog.wildcard = wildcard;
    std::string path;
    if (prompt->ChooseOpenFile(dialog, path) && (this->*show)(path, path, false) != 0)
        prompt->ShowMessage(failure);
}

int CMainFrame::ShowWDBFileAs(const std::string&, const std::string& path, bool)
{
    return ShowWDBFile(path);
}

void CMainFrame::OnMenuParseDBC(wxCommandEvent& event)
{
    OpenLooseFile("Open DBC file...", "*.dbc", "DBC Files (*.dbc)|*.dbc|All Files (*.*)|*.*",
                  &CMainFrame::ShowDBCFile, "Parse DBC file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseWDB(wxCommandEvent& event)
{
    OpenLooseFile("Open WDB file...", "*.wdb", "WDB Files (*.wdb)|*.wdb|All Files (*.*)|*.*",
                  &CMainFrame::ShowWDBFileAs, "Parse WDB file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseBLP(wxCommandEvent& event)
{
    OpenLooseFile("Open BLP file...", "*.blp", "BLP Files (*.blp)|*.blp|All Files (*.*)|*.*",
                  &CMainFrame::ShowBLPFile, "Parse BLP file failed.");
    event.Skip();
}

void CMainFrame::OnMenuParseWave(wxCommandEvent& event)
{
    OpenLooseFile("Open Wave file...", "*.wav;*.mp3",
                  "Wave Files (*.wav;*.mp3)|*.wav;*.mp3|All Files (*.*)|*.*",
                  &CMainFrame::ShowWaveFile, "Parse Wave file failed.");
    event.Skip();
}
