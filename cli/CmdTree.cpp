#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "MPQTreeObject.h"
#include "TextTree.h"
#include "VellumObject.h"

#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum tree ARCHIVE [MASK] [--category]\n"
    "\n"
    "Prints the tree the main window shows after scanning ARCHIVE with MASK\n"
    "(default \"*.*\"): every item depth-first, two spaces of indent per level.\n"
    "Directory style by default; --category groups by category and suffix.\n"
    "ARCHIVE may be a game client's data folder, read as the merged view of its\n"
    "archives (see 'vellum list --help'; --locale L, --listfile FILE).\n";

// Feeds the scan into the tree model, as the main window does.
class CTreeFiller : public CArchiveReceiver {
public:
    explicit CTreeFiller(CMPQTreeObject& tree) : tree(tree) {}
    void OnArchScanBegin(const std::string& name) override { tree.Begin(name); }
    void OnArchScanItem(const MPQData::TFileData& record, int) override { tree.Add(record, false); }
    void OnArchScanEnd(int) override { tree.End(); }

private:
    CMPQTreeObject& tree;
};

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--category"}, Cli::WithArchiveOptions({}));
    if (parsed.Help())
        return Cli::Help(TreeCommand);
    if (!parsed.Ok())
        return Cli::UsageError(TreeCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.empty() || positional.size() > 2)
        return Cli::UsageError(TreeCommand);
    const std::string mask = positional.size() > 1 && !positional[1].empty() ? positional[1] : "*.*";

    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, positional[0], parsed))
        return failed;
    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    // A tree of a client's archive holds 100,000 items and more.
    const size_t entries = archive.EntryCountHint();
    control.Reserve(entries + entries / 8 + 16);
    tree.Reserve(entries);
    tree.SetStyle(!parsed.Flag("--category"));
    tree.SetFoldCase(archive.IsFolder());
    CTreeFiller filler(tree);
    CArchScanAdapter adapter(&filler);
    archive.ScanFiles(&adapter, mask);
    control.Print(std::cout);
    std::cout.flush();
    return std::cout ? 0 : Cli::Fail("cannot write the tree");
}

} // namespace

const CliCommand_t TreeCommand = {"tree", "print the file tree of an archive", Usage, Run};
