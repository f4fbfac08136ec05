#pragma once
#include <string>

#include "NotebookPanelManager.h"
#include "TFileData.h"

class wxWindow;
class CArchiveSession;
class CMPQDBCFieldManager;
class CProgramFolders;
class CUserPrompt;
struct LayoutSource_t;

// Which page shows which entry: the kind of an entry comes from the table
// of file kinds (archive/FileKinds), the page and the viewing step of a kind
// from the one row of the window's table below, keyed by the kind's id.
class CViewerRouter {
public:
    // One page of the book. Pages that show a kind of file take their title
    // from the kind's row; the two pages every window has carry their own.
    struct Page_t {
        PanelType type;
        const char* kind;     // the id of a row of FileKinds; null for the fixed pages
        CNotebookPanel* (*make)(wxWindow* parent);
        // Shows an entry of the open archive; null: the kind is opened from disk only.
        int (CViewerRouter::*view)(const MPQData::TFileData& record);
    };

    CViewerRouter(CArchiveSession& session, CProgramFolders& folders, const CMPQDBCFieldManager& fields,
                  const LayoutSource_t& layouts);

    // Every page the book can hold, in the order of the kinds' values.
    static const Page_t* Pages(size_t& count);
    // The page's title, whether or not the page is made yet (the fixed ones
    // are made with the book).
    std::string Title(PanelType type) const;
    // Makes the page of the type; none for a type without a row.
    static CNotebookPanel* MakePage(PanelType type, wxWindow* parent);

    CNotebookPanelManager& Book() { return pages; }
    void SetPrompt(CUserPrompt* userPrompt);

    // Shows the entry in the page of its kind: 0 when it has none, -1 when
    // it could not be shown.
    int Open(const MPQData::TFileData& record);

    int ExtractToCache(const std::string& entryName, std::string& localPath);
    int ShowDBCFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowWDBFile(const std::string& path);
    // ShowWDBFile in the shape of the other loose-file viewers.
    int ShowWDBFileAs(const std::string& titleName, const std::string& path, bool deleteOnClose);
    int ShowBLPFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowWaveFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowModelFile(const std::string& archivePath, const std::string& entryName);
    // The world pages: a building (root or group file), a terrain tile, a
    // map index, each read through the open view.
    int ShowBuilding(const std::string& entryName);
    int ShowTile(const std::string& entryName);
    int ShowMapIndex(const std::string& entryName);
    // The folder handed to the model library: the one holding the open archive.
    std::string ModelDataDirectory() const;

    // The viewing steps of the table of pages, one per kind read from the archive.
    int ViewTableEntry(const MPQData::TFileData& record);
    int ViewTextureEntry(const MPQData::TFileData& record);
    int ViewSoundEntry(const MPQData::TFileData& record);
    int ViewModelEntry(const MPQData::TFileData& record);
    int ViewBuildingEntry(const MPQData::TFileData& record);
    int ViewTileEntry(const MPQData::TFileData& record);
    int ViewMapIndexEntry(const MPQData::TFileData& record);

private:
    // The row of the entry's kind; its first bytes decide where kinds share a suffix.
    const Page_t* PageFor(const std::string& entryName) const;

    CArchiveSession& session;
    CProgramFolders& folders;
    const CMPQDBCFieldManager& fields;
    const LayoutSource_t& layouts;
    CUserPrompt* prompt = nullptr;
    CNotebookPanelManager pages;
};
