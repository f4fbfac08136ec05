#pragma once
#include <memory>
#include <string>

#include "EntryIndex.h"
#include "MPQTreeObject.h"
#include "VellumObject.h"

class CArchiveReceiver;

// What the window has open: the archive or the merged view of a data folder,
// the options it was opened with, and the tree of its entries. No toolkit:
// the frame shows the tree and the scan's progress through the receiver.
class CArchiveSession {
public:
    CVellumObject& Archive() { return *archive; }
    const CVellumObject& Archive() const { return *archive; }
    CMPQTreeObject& Tree() { return tree; }
    const CMPQTreeObject& Tree() const { return tree; }
    CVellumObject::OpenOptions_t& Options() { return options; }
    const CVellumObject::OpenOptions_t& Options() const { return options; }

    // Opens an archive, or a folder as the merged view of its archives, with
    // the options; the previous one is replaced only when the new one opened.
    // -1 with Archive().OpenError() saying why, the previous one still open.
    int Open(const std::string& path);
    // Fills the tree with the entries that match the mask; the receiver hears
    // of every one (and hands it to Tree()).
    int Scan(CArchiveReceiver* receiver, const std::string& mask);
    // Takes what a scan opened and found in place of what was open.
    void Adopt(std::unique_ptr<CVellumObject> opened, std::shared_ptr<CEntryIndex> entries);
    // Shows the entries of the last scan that match the mask in the tree,
    // without reading the archives again; -1 when none matches.
    int Show(const std::string& mask);
    // What Reload opens again: the path last opened; empty before any.
    const std::string& ReloadPath() const { return archive->ArchiveName(); }
    // Changes the tree's style; true when the tree must be filled again.
    bool SetTreeStyle(bool directory) { return tree.SetStyle(directory) && !ReloadPath().empty(); }
    // The entry the tree item stands for; null for folders and categories.
    const MPQData::TFileData* Entry(TreeItem item) const { return tree.GetFileData(item); }

private:
    std::unique_ptr<CVellumObject> archive{new CVellumObject};
    std::shared_ptr<CEntryIndex> index;   // of the last scan
    CVellumObject::OpenOptions_t options;
    CMPQTreeObject tree;
};
