// Opening an entry or a loose file in the page for its kind.
#include "ViewerRouter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ArchiveSession.h"
#include "FileKinds.h"
#include "GridSink.h"
#include "LayoutSource.h"
#include "MPQBLPObject.h"
#include "MPQDBCFieldManager.h"
#include "MPQADTObject.h"
#include "MPQM2Object.h"
#include "MPQWDTObject.h"
#include "MPQWMOObject.h"
#include "MPQWaveObject.h"
#include "MediaSinks.h"
#include "NotebookBLPPanel.h"
#include "NotebookADTPanel.h"
#include "NotebookDBCPanel.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"
#include "NotebookM2Panel.h"
#include "NotebookWDBPanel.h"
#include "NotebookWDTPanel.h"
#include "NotebookWMOPanel.h"
#include "NotebookWavePanel.h"
#include "PathGuard.h"
#include "ProgramFolders.h"
#include "TableFile.h"
#include "UserPrompt.h"
#include "WorldDrawList.h"
#include "WorldSinks.h"
#include "WxText.h"

namespace {

template <class Panel>
CNotebookPanel* Make(wxWindow* parent)
{
    return new Panel(parent);
}

template <class Panel>
Panel* As(CNotebookPanel* panel)
{
    return dynamic_cast<Panel*>(panel);
}

using R = CViewerRouter;
using MPQData::TFileData;

// Tables and sounds are read from the entry's bytes; nothing goes to disk.
int ViewTable(R& router, const TFileData& record)
{
    std::vector<unsigned char> bytes;
    if (router.ReadEntry(record.name, bytes) != 0)
        return -1;
    auto* grid = As<CDBCGridSink>(router.ShowPage(PT_DBC, record.name));
    if (grid == nullptr)
        return -1;
    return TableFile::ShowBytes(TableFile::TF_DBC, record.name, std::move(bytes), router.Fields(), grid, nullptr,
                                router.Prompt(), &router.Layouts());
}

int ViewSound(R& router, const TFileData& record)
{
    std::vector<unsigned char> bytes;
    if (router.ReadEntry(record.name, bytes) != 0)
        return -1;
    CMPQWaveObject object;
    if (object.OpenBytes(record.name, std::move(bytes)) != 0)
        return -1;
    auto* sound = As<CSoundSink>(router.ShowPage(PT_WAVE, record.name));
    if (sound == nullptr)
        return -1;
    object.Attach(sound);
    return object.ShowSound();
}

// The PNG a texture page shows is a file in the cache, so the texture is one too.
int ViewTexture(R& router, const TFileData& record)
{
    std::string local;
    if (router.ExtractToCache(record.name, local) != 0)
        return -1;
    if (router.ShowBLPFile(record.name, local, true) != 0) {
        // The page stays blank: the message says why.
        router.Prompt()->ShowMessage("Parse BLP file failed.\n" + record.name + ": " + router.LastError());
        return -1;
    }
    return 0;
}

int ViewModel(R& router, const TFileData& record)
{
    return router.ShowModelFile(router.Session().Archive().ArchiveName(), record.name);
}

// The world pages read through the open view's entry source: a building's
// groups and doodads, a tile's textures and placed models come from the
// same archive or data folder.
int ShowBuilding(R& router, const std::string& entryName)
{
    CNotebookPanel* panel = router.ShowPage(CNotebookPanel::KindPage("building"), entryName);
    auto* sink = As<CBuildingSink>(panel);
    if (sink == nullptr)
        return -1;
    auto object = std::make_shared<CMPQWMOObject>(router.Session().Archive().EntrySource());
    std::string error;
    if (object->Open(entryName, error) != 0) {
        sink->ShowBuildingParts({}, {}, {}, 0, nullptr);
        sink->ShowWorld(nullptr, error);
        if (router.Prompt() != nullptr)
            router.Prompt()->ShowMessage("Building load failed.\n" + error);
        return -1;
    }
    object->Attach(sink);
    return object->Show(0);
}

int ShowTile(R& router, const std::string& entryName)
{
    CNotebookPanel* panel = router.ShowPage(CNotebookPanel::KindPage("tile"), entryName);
    auto* sink = As<CWorldSink>(panel);
    if (sink == nullptr)
        return -1;
    CMPQADTObject object(router.Session().Archive().EntrySource());
    std::string error;
    if (object.Open(entryName, error) != 0) {
        sink->ShowWorld(nullptr, error);
        if (router.Prompt() != nullptr)
            router.Prompt()->ShowMessage("Tile load failed.\n" + error);
        return -1;
    }
    object.Attach(sink);
    return object.Show();
}

int ShowMapIndex(R& router, const std::string& entryName)
{
    CNotebookPanel* panel = router.ShowPage(CNotebookPanel::KindPage("map index"), entryName);
    auto* sink = As<CMapIndexSink>(panel);
    if (sink == nullptr)
        return -1;
    CMPQWDTObject object(router.Session().Archive().EntrySource());
    std::string error;
    if (object.Open(entryName, error) != 0) {
        if (router.Prompt() != nullptr)
            router.Prompt()->ShowMessage("Map index load failed.\n" + error);
        return -1;
    }
    object.Attach(sink);
    // A click opens the tile on the tile page (the router outlives the pages).
    return object.Show([&router](const std::string& tileName) { ShowTile(router, tileName); });
}

int ViewBuilding(R& router, const TFileData& record)
{
    return ShowBuilding(router, record.name);
}

int ViewTile(R& router, const TFileData& record)
{
    return ShowTile(router, record.name);
}

int ViewMapIndex(R& router, const TFileData& record)
{
    return ShowMapIndex(router, record.name);
}

// One row per page: which kind it shows, how the page is made, how an entry
// of the kind gets onto it (its data object made and handed the page).
const R::Page_t PageRows[] = {
    {PT_INFO, nullptr, &Make<CNotebookInfoPanel>, nullptr},
    {PT_DATA, nullptr, &Make<CNotebookDataPanel>, nullptr},
    {PT_DBC, "table", &Make<CNotebookDBCPanel>, &ViewTable},
    {PT_BLP, "texture", &Make<CNotebookBLPPanel>, &ViewTexture},
    {PT_WAVE, "sound", &Make<CNotebookWavePanel>, &ViewSound},
    {PT_M2, "model", &Make<CNotebookM2Panel>, &ViewModel},
    {PT_WDB, "cache", &Make<CNotebookWDBPanel>, nullptr},
    {CNotebookPanel::KindPage("building"), "building", &Make<CNotebookWMOPanel>, &ViewBuilding},
    {CNotebookPanel::KindPage("tile"), "tile", &Make<CNotebookADTPanel>, &ViewTile},
    {CNotebookPanel::KindPage("map index"), "map index", &Make<CNotebookWDTPanel>, &ViewMapIndex},
};

} // namespace

const CViewerRouter::Page_t* CViewerRouter::Pages(size_t& count)
{
    count = sizeof(PageRows) / sizeof(PageRows[0]);
    return PageRows;
}

std::string CViewerRouter::Title(PanelType type) const
{
    // The fixed pages are there from the start and know their own titles.
    if (const CNotebookPanel* panel = pages.GetPanel(type))
        return WxText::FromWx(panel->Title());
    for (const Page_t& row : PageRows)
        if (row.type == type && row.kind != nullptr) {
            const FileKinds::FileKind_t* kind = FileKinds::Find(row.kind);
            return kind && kind->title ? kind->title : "";
        }
    return std::string();
}

CNotebookPanel* CViewerRouter::MakePage(PanelType type, wxWindow* parent)
{
    for (const Page_t& row : PageRows)
        if (row.type == type)
            return row.make(parent);
    return nullptr;
}

CViewerRouter::CViewerRouter(CArchiveSession& session, CProgramFolders& folders, const CMPQDBCFieldManager& fields,
                             const LayoutSource_t& layouts)
    : session(session), folders(folders), fields(fields), layouts(layouts)
{
    pages.SetPageMaker(&CViewerRouter::MakePage);
}

void CViewerRouter::SetPrompt(CUserPrompt* userPrompt)
{
    prompt = userPrompt;
    pages.SetPrompt(prompt);
    for (const Page_t& row : PageRows)
        if (CNotebookPanel* panel = pages.GetPanel(row.type))
            panel->SetPrompt(prompt);
}

const CViewerRouter::Page_t* CViewerRouter::PageFor(const std::string& entryName) const
{
    const std::string suffix = CMPQTreeObject::SuffixOf(entryName);
    std::vector<unsigned char> head;
    if (FileKinds::NeedsBytes(suffix)) {
        // Kinds that share the suffix are told apart by the first bytes.
        std::vector<unsigned char> whole;
        if (session.Archive().ReadWhole(entryName, whole, UINT32_MAX) == 0)
            head.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(
                                                          std::min(whole.size(), FileKinds::HeadSize)));
    }
    const FileKinds::FileKind_t* kind = FileKinds::ForSuffix(suffix, head.data(), head.size());
    if (kind == nullptr)
        return nullptr;
    for (const Page_t& row : PageRows)
        if (row.kind != nullptr && std::string(row.kind) == kind->id)
            return &row;
    return nullptr;
}

int CViewerRouter::Open(const MPQData::TFileData& record)
{
    const Page_t* row = PageFor(record.name);
    if (row == nullptr || !row->view)
        return 0;
    // The record lives in the tree model, which a viewer never rescans.
    return row->view(*this, record);
}

bool CViewerRouter::CacheTarget(const std::string& entryName, std::string& path)
{
    // The entry's plain name is outside input: it must name one file inside
    // the cache folder and nothing else.
    const size_t cut = entryName.rfind('\\');
    const std::string plain = cut == std::string::npos ? entryName : entryName.substr(cut + 1);
    std::string why;
    if (!folders.PrepareCache(why)) {
        // Said, so a user started from a desktop menu knows what to mend.
        prompt->ShowMessage("Extract data failed.\n" + why);
        return false;
    }
    if (!PathGuard::IsSafeFileName(plain)) {
        prompt->ShowMessage("Extract data failed.");
        return false;
    }
    path = folders.CachePath(plain);
    return true;
}

int CViewerRouter::ExtractToCache(const std::string& entryName, std::string& localPath)
{
    std::string path;
    if (!CacheTarget(entryName, path))
        return -1;
    if (session.Archive().ExtractFile(entryName, path) != 0) {
        prompt->ShowMessage("Extract data failed.\n" + session.Archive().ReadError());
        return -1;
    }
    localPath = path;
    return 0;
}

int CViewerRouter::ReadEntry(const std::string& entryName, std::vector<unsigned char>& bytes)
{
    std::string path;
    if (!CacheTarget(entryName, path))
        return -1;
    if (session.Archive().ReadWhole(entryName, bytes, UINT32_MAX) != 0) {
        prompt->ShowMessage("Extract data failed.\n" + session.Archive().ReadError());
        return -1;
    }
    return 0;
}

CNotebookPanel* CViewerRouter::ShowPage(PanelType type, const std::string& title)
{
    CNotebookPanel* panel = pages.ShowPanel(type, true);
    if (panel != nullptr)
        panel->ShowFileName(WxText::ToWx(title));
    return panel;
}

// Tables: the router fetches the page, then the sequence the command-line
// companion and the tests use drives it.
int CViewerRouter::ShowDBCFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    lastError.clear();
    CNotebookPanel* panel = pages.ShowPanel(PT_DBC, true);
    auto* grid = As<CDBCGridSink>(panel);
    if (grid == nullptr) {
        if (deleteOnClose)
            std::remove(localPath.c_str());   // the cache keeps nothing it was not shown
        return -1;
    }
    panel->ShowFileName(WxText::ToWx(titleName));
    return TableFile::Show(TableFile::TF_DBC, localPath, deleteOnClose, fields, grid, nullptr, prompt,
                           &layouts);
}

int CViewerRouter::ShowWDBFile(const std::string& path)
{
    lastError.clear();
    CNotebookPanel* panel = pages.ShowPanel(PT_WDB, true);
    auto* grid = As<CWDBGridSink>(panel);
    if (grid == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(path));
    return TableFile::Show(TableFile::TF_WDB, path, false, fields, nullptr, grid, prompt);
}

int CViewerRouter::ShowWDBFileAs(const std::string&, const std::string& path, bool)
{
    return ShowWDBFile(path);
}

int CViewerRouter::ShowBLPFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    lastError.clear();
    CMPQBLPObject object;
    // The PNG is only for showing: it goes into the cache, never beside a
    // loose texture in the user's folder.
    std::string why;
    if (!folders.PrepareCache(why)) {
        if (deleteOnClose)
            std::remove(localPath.c_str());
        lastError = why;
        return -1;
    }
    object.SetPngFolder(folders.CacheFolder());
    folders.NoteCacheFile(folders.CacheFolder() + PathGuard::PlainName(localPath) + ".png");
    if (object.Open(localPath, deleteOnClose) != 0)
        return -1;
    CNotebookPanel* panel = pages.ShowPanel(PT_BLP, true);
    auto* image = As<CImageSink>(panel);
    if (image == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(titleName));
    object.Attach(image);
    if (object.ShowImage() != 0) {
        lastError = object.Error();
        return -1;
    }
    return 0;
}

int CViewerRouter::ShowWaveFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose)
{
    lastError.clear();
    CMPQWaveObject object;
    if (object.Open(localPath, deleteOnClose) != 0)
        return -1;
    CNotebookPanel* panel = pages.ShowPanel(PT_WAVE, true);
    auto* sound = As<CSoundSink>(panel);
    if (sound == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(titleName));
    object.Attach(sound);
    return object.ShowSound();
}

int CViewerRouter::ShowModelFile(const std::string& archivePath, const std::string& entryName)
{
    lastError.clear();
    CNotebookPanel* panel = pages.ShowPanel(PT_M2, true);
    auto* model = As<CModelSink>(panel);
    if (model == nullptr)
        return -1;
    panel->ShowFileName(WxText::ToWx(entryName));
    CMPQM2Object object;
    object.Attach(model);
    if (session.Archive().IsFolder())
        object.openView = session.Archive().EntrySource();
    else
        object.clientViews = &clientViews;
    object.layouts = &layouts;
    return object.ShowModel(archivePath, entryName, ModelDataDirectory(), false, true);
}

std::string CViewerRouter::ModelDataDirectory() const
{
    // The other archives of the client lie beside the open one.
    const std::filesystem::path folder = std::filesystem::path(session.Archive().ArchiveName()).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

