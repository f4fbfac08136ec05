#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ClientViews.h"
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
// from its one row of the window's table of pages (ViewerRouter.cpp), keyed
// by the kind's id. A row's viewing step is written in the row itself, over
// the public steps below, so a new kind adds nothing to this class.
class CViewerRouter {
public:
    // One page of the book. Pages that show a kind of file take their title
    // from the kind's row; the two pages every window has carry their own.
    // Shows an entry of the open archive: makes the kind's data object,
    // hands it the entry (its bytes, or the open view) and the page.
    using View = std::function<int(CViewerRouter& router, const MPQData::TFileData& record)>;

    struct Page_t {
        // The specified pages have their PanelType; a newer kind's page is
        // keyed by CNotebookPanel::KindPage(kind).
        PanelType type;
        const char* kind;     // the id of a row of FileKinds; null for the fixed pages
        CNotebookPanel* (*make)(wxWindow* parent);
        View view;            // empty: the kind is opened from disk only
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

    // Why the last Show...File failed, when the page's object could say; else empty.
    const std::string& LastError() const { return lastError; }

    int ExtractToCache(const std::string& entryName, std::string& localPath);
    // The entry's bytes for a viewer, checked as ExtractToCache checks the
    // file it would write (a cache folder, a plain name that stays in it),
    // with its message; nothing is written.
    int ReadEntry(const std::string& entryName, std::vector<unsigned char>& bytes);
    // Brings the page of the type to the front under the title; null when
    // it cannot be made.
    CNotebookPanel* ShowPage(PanelType type, const std::string& title);
    CArchiveSession& Session() { return session; }
    const CMPQDBCFieldManager& Fields() const { return fields; }
    const LayoutSource_t& Layouts() const { return layouts; }
    // The client folder around a single open archive, read for its models.
    CClientViews& ClientViews() { return clientViews; }
    CUserPrompt* Prompt() const { return prompt; }
    int ShowDBCFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowWDBFile(const std::string& path);
    // ShowWDBFile in the shape of the other loose-file viewers.
    int ShowWDBFileAs(const std::string& titleName, const std::string& path, bool deleteOnClose);
    int ShowBLPFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowWaveFile(const std::string& titleName, const std::string& localPath, bool deleteOnClose);
    int ShowModelFile(const std::string& archivePath, const std::string& entryName);
    // The folder handed to the model library: the one holding the open archive.
    std::string ModelDataDirectory() const;

private:
    // Where ExtractToCache would write the entry; false, said, when nowhere.
    bool CacheTarget(const std::string& entryName, std::string& path);

    // The row of the entry's kind; its first bytes decide where kinds share a suffix.
    const Page_t* PageFor(const std::string& entryName) const;

    CArchiveSession& session;
    CProgramFolders& folders;
    const CMPQDBCFieldManager& fields;
    const LayoutSource_t& layouts;
    // The client folder around a single open archive, for its models' tables.
    CClientViews clientViews;
    CUserPrompt* prompt = nullptr;
    CNotebookPanelManager pages;
    std::string lastError;
};
