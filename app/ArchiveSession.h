#pragma once
#include <memory>
#include <string>

#include "EntryIndex.h"
#include "MPQTreeObject.h"
#include "VellumObject.h"

// What the window has open: the archive or the merged view of a data folder,
// the options it was opened with, the index of its entries and the tree made
// from it. No toolkit: the frame opens and scans on a thread (CArchiveScan)
// and hands the result over here.
class CArchiveSession {
public:
    CVellumObject& Archive() { return *archive; }
    const CVellumObject& Archive() const { return *archive; }
    CMPQTreeObject& Tree() { return tree; }
    const CMPQTreeObject& Tree() const { return tree; }
    CVellumObject::OpenOptions_t& Options() { return options; }
    const CVellumObject::OpenOptions_t& Options() const { return options; }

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
