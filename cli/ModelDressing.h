#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "AnimationNames.h"
#include "CliCommand.h"
#include "DbdLibrary.h"
#include "LayoutSettings.h"
#include "MemoryEntrySource.h"

class CEntrySource;
class CModelObject;
class CVellumObject;

// The lines of the commands' usage texts describing the options, a literal
// so that each command's usage text stays one.
#define VELLUM_DRESSING_USAGE                                                              \
    "  --display ID    dress the model as the display ID of the client's tables\n"       \
    "                  (DBFilesClient\\CreatureDisplayInfo.dbc and CreatureModelData.dbc):\n" \
    "                  its skins fill the textures of the types 11, 12 and 13; by\n"     \
    "                  default the model's first display, 0 for none (as stored)\n"      \
    "  --skin NAME[,NAME2,NAME3]  those skins instead (NAME.blp in the model's folder)\n" \
    "  --dbd DIR       lay the tables out with the .dbd files in DIR\n"                  \
    "  --build BUILD   the client build of the tables, e.g. 3.3.5.12340\n"               \
    "Animations are named from DBFilesClient\\AnimationData.dbc (\"Stand\", then\n"   \
    "\"Stand 2\" for the next variation), else by the standard names of the\n"         \
    "builds the program knows, else \"Anim<id>\". The tables are read from the\n"      \
    "data folder, else from ARCHIVE and then the archives under DATA_DIR. A\n"          \
    "display that is not the model's or tables that cannot be read are errors\n"        \
    "(exit code 1, nothing written); a skin texture no archive holds is named.\n"

namespace Cli {

class CArgs;
class CEntryNotes;

// Dresses a loaded model as the game shows the creature, for every command
// that writes a model (m2x, render, export): the skins of a display from the
// client's tables (--display ID, default the model's first display, 0 none)
// or named by hand (--skin NAME[,NAME2,NAME3]), and its animations named from
// AnimationData (else the standard names of the build, else "Anim<id>").
// The tables are read from the data folder the model comes from, or from the
// archive and then the archives under the data directory.
class CModelDressing {
public:
    // The value options it reads, added to a command's own: --display,
    // --skin, --dbd, --build.
    static std::vector<std::string> WithOptions(std::vector<std::string> valueOptions);

    // Reads the options: 0, or the command's exit code after the usage or
    // error lines. batch: the command works through many models, where a
    // display or skin given for one makes no sense (only the animations are
    // named then).
    int Parse(const CArgs& parsed, bool batch, const CliCommand_t& command);
    // Opens where the tables are (once): archive when the caller has it open
    // (else the archive at archivePath), then, unless that is a data folder,
    // the data folder dataDir.
    void UseClient(const std::string& dataDir, const std::string& archivePath, CVellumObject& archive,
                   const CArgs& parsed);
    // Dresses the model just loaded into models under its archive name
    // modelName. "", or why it cannot be (an unknown display, tables that
    // cannot be read; in a batch those leave the model undressed with a
    // note). notes receives what the summary names: skin textures that
    // cannot be found. The notes about the whole batch (a broken table,
    // animation names that cannot be read) join notes the first time only;
    // given batchNotes, they join them for every model they hold for and are
    // listed there too, so that a batch working on several models at once can
    // say them with the first model in its order.
    std::string Dress(CModelObject& models, const std::string& modelName, std::vector<std::string>& notes,
                      std::vector<std::string>* batchNotes = nullptr);

private:
    // Reads the tables not tried yet into tables; "" or why one cannot be read.
    std::string CacheTables();

    bool inBatch = false;
    bool brokenSaid = false;
    bool displayGiven = false;
    uint32_t displayId = 0;
    std::vector<std::string> skins;       // --skin
    CDbdLibrary dbd;
    LayoutSettings_t settings;
    std::shared_ptr<CEntrySource> client;   // the model's archive, then the data folder
    CMemoryEntrySource tables;                // the tables read from client
    std::set<std::string> tablesTried;
    std::string tablesError;                  // why a table could not be read
    bool namesLoaded = false;
    bool namesFailed = false;
    std::string namesError;
    CAnimationNames animationNames;
};

// Dresses the model as Dress does and, when it could, prints the notes on
// stderr, one "vellum: NOTE" line each; "" or why it cannot be dressed.
std::string DressAndSay(CModelDressing& dressing, CModelObject& models, const std::string& modelName);
// As DressAndSay for one model of a batch: the notes wait in notes for the
// model's turn, those about the whole batch said with the first model only.
std::string DressForBatch(CModelDressing& dressing, CModelObject& models, const std::string& modelName,
                          CEntryNotes& notes);

} // namespace Cli
