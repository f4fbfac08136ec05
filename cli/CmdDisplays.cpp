#include "CliCommand.h"
#include "CliSupport.h"

#include "ChainedEntrySource.h"
#include "CreatureDisplays.h"
#include "DbdLibrary.h"
#include "VellumObject.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const Usage =
    "usage: vellum displays DATA_DIR ARCHIVE MODEL [OPTIONS]\n"
    "\n"
    "Prints the displays the client's tables give the M2 model MODEL (its name\n"
    "inside ARCHIVE, for instance \"Creature\\Rabbit\\Rabbit.m2\"): one line per\n"
    "display, ID<TAB>SKIN1<TAB>SKIN2<TAB>SKIN3, in table order. A skin is the\n"
    "texture of the types 11, 12 and 13 (\"monster skin\"): SKIN.blp in the\n"
    "model's folder; a display that sets none leaves its column empty.\n"
    "The displays are the rows of DBFilesClient\\CreatureDisplayInfo.dbc naming\n"
    "a row of DBFilesClient\\CreatureModelData.dbc whose model is MODEL (letter\n"
    "case, \"/\" or \"\\\" and the suffix .mdx, .mdl or .m2 aside). The tables are\n"
    "read from ARCHIVE, else from the archives under DATA_DIR; when ARCHIVE is\n"
    "a data folder, from its merged view (--locale L) and DATA_DIR is not\n"
    "searched. Their layouts are those the program carries for the clients of\n"
    "the builds 1.0 to 1.12, 2.4 and 3.1 to 3.3.5 (with --build, the one for\n"
    "that build; else the one that fits the file), unless --dbd names a folder\n"
    "of WoWDBDefs .dbd files holding the table's.\n"
    "\n"
    "  --sets           one line per distinct set of skins instead:\n"
    "                   ID,ID,...<TAB>SKIN1<TAB>SKIN2<TAB>SKIN3, first display first\n"
    "  --dbd DIR        lay the tables out with the .dbd files in DIR\n"
    "  --build BUILD    the client build of the tables, e.g. 3.3.5.12340\n"
    "\n"
    "A model without displays prints nothing. Missing tables, a table no\n"
    "layout fits and a model ARCHIVE does not hold are errors (exit code 1).\n";

int Run(const std::vector<std::string>& args)
{
    Cli::CArgs parsed(args, {"--sets"}, Cli::WithArchiveOptions({"--dbd", "--build"}));
    if (parsed.Help())
        return Cli::Help(DisplaysCommand);
    if (!parsed.Ok())
        return Cli::UsageError(DisplaysCommand, parsed.Error());
    const auto& positional = parsed.Positionals();
    if (positional.size() != 3)
        return Cli::UsageError(DisplaysCommand);
    const std::vector<std::string> dbdFolders = parsed.Values("--dbd");
    const std::vector<std::string> builds = parsed.Values("--build");
    if (dbdFolders.size() > 1 || builds.size() > 1)
        return Cli::UsageError(DisplaysCommand, "--dbd and --build are given once");
    LayoutSettings_t settings;
    if (!builds.empty() && !settings.build.Parse(builds.back()))
        return Cli::UsageError(DisplaysCommand, "not a client build: " + builds.back() + " (e.g. 3.3.5.12340)");
    CDbdLibrary dbd;
    if (!dbdFolders.empty()) {
        std::string error;
        if (dbd.SetFolder(dbdFolders.back(), error) != 0)
            return Cli::Fail(error);
        settings.dbd = &dbd;
    }

    const std::string& dataDir = positional[0];
    const std::string& archivePath = positional[1];
    const std::string& model = positional[2];
    CVellumObject archive;
    if (const int failed = Cli::OpenArchive(archive, archivePath, parsed))
        return failed;
    const std::vector<CVellumObject::Holding_t> holders = archive.Holders(model);
    if (holders.empty() || holders.back().deleted)
        return Cli::Fail("no " + model + " in " + archivePath);
    // A single archive rarely holds the tables: the client keeps them in its
    // locale archives, which the data folder's merged view reads.
    std::shared_ptr<CEntrySource> client;
    std::error_code code;
    if (!archive.IsFolder() && std::filesystem::is_directory(dataDir, code)) {
        CVellumObject::OpenOptions_t options;
        const std::vector<std::string> locales = parsed.Values("--locale");
        if (!locales.empty())
            options.locale = locales.back();
        CVellumObject folder;
        if (folder.Open(dataDir, options) == 0)
            client = folder.EntrySource();
    }
    CChainedEntrySource entries({archive.EntrySource(), client});

    std::vector<CreatureDisplays::Display_t> displays;
    std::string error;
    const int found = CreatureDisplays::Find(entries, model, settings, displays, error);
    if (found == CreatureDisplays::CD_NO_TABLES)
        return Cli::Fail(error + " in " + archivePath + (archive.IsFolder() ? std::string() : " or " + dataDir));
    if (found != CreatureDisplays::CD_OK)
        return Cli::Fail(error);

    std::ios::sync_with_stdio(false);
    if (parsed.Flag("--sets")) {
        for (const CreatureDisplays::SkinSet_t& set : CreatureDisplays::SkinSets(displays)) {
            for (size_t i = 0; i < set.displayIds.size(); ++i)
                std::cout << (i == 0 ? "" : ",") << set.displayIds[i];
            std::cout << '\t' << set.skins[0] << '\t' << set.skins[1] << '\t' << set.skins[2] << '\n';
        }
    } else {
        for (const CreatureDisplays::Display_t& display : displays)
            std::cout << display.id << '\t' << display.skins[0] << '\t' << display.skins[1] << '\t'
                      << display.skins[2] << '\n';
    }
    std::cout.flush();
    if (!std::cout)
        return Cli::Fail("cannot write the displays");
    return 0;
}

} // namespace

const CliCommand_t DisplaysCommand = {"displays", "list the displays (skins) the client's tables give a creature model",
                                      Usage, Run};
