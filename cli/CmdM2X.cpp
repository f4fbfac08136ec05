#include "CliCommand.h"
#include "CliSupport.h"

#include "ModelObject.h"

#include <string>

namespace {

const char* const Usage =
    "usage: vellum m2x DATA_DIR ARCHIVE MODEL OUT.x\n"
    "\n"
    "Exports the M2 model MODEL (its name inside ARCHIVE, for instance\n"
    "\"Creature\\DemoCube\\DemoCube.m2\") with its first skin (MODEL up to its\n"
    "last \".\" followed by \"00.skin\") as a DirectX .x text file, and writes\n"
    "each texture of the model as PNG beside OUT.x, under the name the .x file\n"
    "gives it. A texture missing from ARCHIVE is looked for in the archives\n"
    "under DATA_DIR (every file whose name contains \".MPQ\"). Textures that no\n"
    "archive holds are left out silently. Nothing is written into an archive.\n";

// The model library takes one code unit per byte.
std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    for (char byte : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return wide;
}

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {}, {});
    if (parsed.Help())
        return Cli::Help(M2XCommand);
    if (!parsed.Ok())
        return Cli::UsageError(M2XCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 4)
        return Cli::UsageError(M2XCommand);
    const std::string& dataDir = positional[0];
    const std::string& archive = positional[1];
    const std::string& model = positional[2];
    const std::string& xPath = positional[3];

    CModelObject exporter;
    if (exporter.Init(Wide(dataDir), true) != 0)
        return Cli::Fail("cannot list data directory " + dataDir);
    if (exporter.LoadModel(Wide(archive), Wide(model)) != 0)
        return Cli::Fail("cannot load model " + model + " and its skin from " + archive);
    if (exporter.ToXFile(Wide(xPath)) != 0)
        return Cli::Fail("cannot write " + xPath);
    return 0;
}

} // namespace

const CliCommand_t M2XCommand = {"m2x", "export an M2 model as a DirectX .x file with PNG textures", Usage, Run};
