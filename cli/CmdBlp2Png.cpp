#include "CliCommand.h"
#include "CliSupport.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "BLP2PNGObject.h"
#include "PathGuard.h"
#include "VellumObject.h"

#include <filesystem>
#include <iostream>

namespace {

const char* const Usage =
    "usage: vellum blp2png IN.blp OUT.png\n"
    "       vellum blp2png ARCHIVE ENTRY OUT.png\n"
    "       vellum blp2png --all ARCHIVE DIR [MASK]\n"
    "\n"
    "Converts the top mip level of a BLP texture to a PNG file (RGBA, or RGB\n"
    "when the texture has no alpha): a file on disk, an entry of an archive,\n"
    "or with --all every entry matching MASK (default \"*.blp\") into\n"
    "DIR/<entry path>.png, recreating the archive's directories below DIR.\n"
    "Names that would leave DIR are refused and reported; the rest goes on.\n"
    "A texture that cannot be converted leaves no PNG behind.\n";

class CNameCollector : public CArchiveReceiver {
public:
    void OnArchScanItem(const MPQData::TFileData& record, int) override { names.push_back(record.name); }
    std::vector<std::string> names;
};

// Reads an entry and converts it; a non-zero CBLP2PNGObject result, or
// ErrorInput when the entry cannot be read.
int ConvertEntry(const CVellumObject& archive, const std::string& entry, const std::string& pngPath)
{
    std::vector<unsigned char> bytes;
    if (archive.ReadWhole(entry, bytes, CBLP2PNGObject::MaxFileSize) != 0)
        return CBLP2PNGObject::ErrorInput;
    return CBLP2PNGObject().Convert(bytes.data(), static_cast<uint32_t>(bytes.size()), pngPath);
}

int ConvertAll(CVellumObject& archive, const std::string& dir, const std::string& mask)
{
    if (!Cli::MakeDirectories(dir))
        return Cli::Fail("cannot create directory " + dir);
    CNameCollector collector;
    CArchScanAdapter adapter(&collector);
    archive.ScanFiles(&adapter, mask);

    size_t converted = 0, refused = 0, failed = 0;
    Cli::CProgress progress(collector.names.size());
    for (const std::string& name : collector.names) {
        progress.Step(name);
        std::string relative;
        if (!PathGuard::EntryToRelativePath(name, relative)) {
            ++refused;
            std::cerr << "\nvellum: refused " << name << ": the name would leave " << dir << '\n';
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(dir) / (relative + ".png");
        if (!Cli::MakeDirectories(target.parent_path().string())) {
            ++failed;
            std::cerr << "\nvellum: cannot create the directory for " << name << '\n';
            continue;
        }
        const int result = ConvertEntry(archive, name, target.string());
        if (result != CBLP2PNGObject::Success) {
            ++failed;
            std::cerr << "\nvellum: cannot convert " << name << ": " << CBLP2PNGObject::ResultText(result) << '\n';
            continue;
        }
        ++converted;
    }
    progress.Finish();
    std::cout << "converted " << converted << " of " << collector.names.size() << " textures into " << dir;
    if (refused)
        std::cout << ", " << refused << " refused";
    if (failed)
        std::cout << ", " << failed << " failed";
    std::cout << '\n';
    return (refused || failed) ? Cli::Fail("some textures were not converted") : 0;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--all"}, {});
    if (parsed.Help())
        return Cli::Help(Blp2PngCommand);
    if (!parsed.Ok())
        return Cli::UsageError(Blp2PngCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    const bool all = parsed.Flag("--all");
    if (positional.size() < 2 || positional.size() > 3)
        return Cli::UsageError(Blp2PngCommand);

    if (!all && positional.size() == 2) {
        const int result = CBLP2PNGObject().Convert(positional[0], positional[1]);
        if (result != CBLP2PNGObject::Success)
            return Cli::Fail("cannot convert " + positional[0] + ": " + CBLP2PNGObject::ResultText(result));
        return 0;
    }

    CVellumObject archive;
    if (archive.Open(positional[0]) != 0)
        return Cli::Fail("cannot open archive " + positional[0]);
    if (all)
        return ConvertAll(archive, positional[1],
                          positional.size() > 2 && !positional[2].empty() ? positional[2] : "*.blp");
    const int result = ConvertEntry(archive, positional[1], positional[2]);
    if (result != CBLP2PNGObject::Success)
        return Cli::Fail("cannot convert " + positional[1] + ": " + CBLP2PNGObject::ResultText(result));
    return 0;
}

} // namespace

const CliCommand_t Blp2PngCommand = {"blp2png", "convert BLP textures to PNG files", Usage, Run};
