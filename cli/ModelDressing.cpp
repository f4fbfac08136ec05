#include "ModelDressing.h"

#include "CliSupport.h"

#include "ChainedEntrySource.h"
#include "CreatureDisplays.h"
#include "EntryNotes.h"
#include "ModelGeometry.h"
#include "ModelObject.h"
#include "VellumObject.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace Cli {

namespace {

const uint32_t MaxTableSize = 256u << 20;

bool ParseDisplayId(const std::string& text, uint32_t& id)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull)
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

std::vector<std::string> SplitSkins(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

std::vector<std::string> CModelDressing::WithOptions(std::vector<std::string> valueOptions)
{
    for (const char* option : {"--display", "--skin", "--dbd", "--build"})
        valueOptions.push_back(option);
    return valueOptions;
}

int CModelDressing::Parse(const CArgs& parsed, bool batch, const CliCommand_t& command)
{
    const std::vector<std::string> displays = parsed.Values("--display"), skinLists = parsed.Values("--skin"),
                                   dbdFolders = parsed.Values("--dbd"), builds = parsed.Values("--build");
    if (displays.size() > 1 || skinLists.size() > 1 || dbdFolders.size() > 1 || builds.size() > 1)
        return UsageError(command, "--display, --skin, --dbd and --build are given once");
    inBatch = batch;
    if (batch && (!displays.empty() || !skinLists.empty()))
        return UsageError(command, "--display and --skin dress one model, not --all");
    if (!displays.empty() && !skinLists.empty())
        return UsageError(command, "--display and --skin exclude each other");
    if (!displays.empty()) {
        if (!ParseDisplayId(displays[0], displayId))
            return UsageError(command, "--display takes a display id (0 for none): " + displays[0]);
        displayGiven = true;
    }
    if (!skinLists.empty()) {
        skins = SplitSkins(skinLists[0]);
        bool any = false;
        for (const std::string& skin : skins)
            any = any || !skin.empty();
        if (skins.size() > 3 || !any)
            return UsageError(command, "--skin takes one to three names, NAME[,NAME2,NAME3]");
    }
    if (!builds.empty() && !settings.build.Parse(builds[0]))
        return UsageError(command, "not a client build: " + builds[0] + " (e.g. 3.3.5.12340)");
    if (!dbdFolders.empty()) {
        std::string error;
        if (dbd.SetFolder(dbdFolders[0], error) != 0)
            return Fail(error);
        settings.dbd = &dbd;
    }
    return 0;
}

void CModelDressing::UseClient(const std::string& dataDir, const std::string& archivePath, CVellumObject& opened,
                               const CArgs& parsed)
{
    std::shared_ptr<CEntrySource> first = opened.EntrySource();
    if (!first) {
        CVellumObject archive;
        if (archive.Open(archivePath) == 0)
            first = archive.EntrySource();
    }
    std::shared_ptr<CEntrySource> second;
    std::error_code code;
    // A single archive rarely holds the tables: the client keeps them in its
    // locale archives, which the data folder's merged view reads.
    if (!opened.IsFolder() && std::filesystem::is_directory(dataDir, code)) {
        CVellumObject::OpenOptions_t options;
        const std::vector<std::string> locales = parsed.Values("--locale");
        if (!locales.empty())
            options.locale = locales.back();
        CVellumObject client;
        if (client.Open(dataDir, options) == 0)
            second = client.EntrySource();
    }
    client = std::make_shared<CChainedEntrySource>(std::vector<std::shared_ptr<CEntrySource>>{first, second});
}

std::string CModelDressing::CacheTables()
{
    // A batch asks for the same few tables for every model: each is read once.
    for (const char* name :
         {CreatureDisplays::ModelDataEntry, CreatureDisplays::DisplayInfoEntry, CAnimationNames::TableEntry}) {
        if (!tablesTried.insert(name).second || !client || !client->Exists(name))
            continue;
        TResult<CEntrySource::Bytes_t> read = client->ReadAtMost(name, MaxTableSize);
        if (!read)
            tablesError = read.Error();
        else
            tables.entries[name] = std::move(read.Value());
    }
    return tablesError;
}

std::string CModelDressing::Dress(CModelObject& models, const std::string& modelName, std::vector<std::string>& notes,
                                  std::vector<std::string>* batchNotes)
{
    const std::string unread = CacheTables();
    if (!unread.empty())
        return unread;
    CEntrySource& entries = tables;
    Geometry::Model_t geometry;
    models.LoadedGeometry(geometry);

    std::vector<std::string> chosen;   // the skins for the types 11, 12, 13
    std::string from;                  // what chose them, for the notes
    if (!skins.empty()) {
        chosen = skins;
        from = "--skin";
    } else if (!displayGiven || displayId != 0) {
        std::vector<CreatureDisplays::Display_t> displays;
        std::string error;
        const int found = CreatureDisplays::Find(entries, modelName, settings, displays, error);
        if (found == CreatureDisplays::CD_NO_TABLES && displayGiven)
            return "cannot dress " + modelName + " as display " + std::to_string(displayId) + ": " + error;
        if (found == CreatureDisplays::CD_BROKEN) {
            if (!inBatch)
                return error + (displayGiven ? std::string() : " (--display 0 leaves the tables unread)");
            // One bad table should not stop a batch: its models go undressed, said once.
            const std::string note = error + ": the models keep their stored textures";
            if (!brokenSaid || batchNotes)
                notes.push_back(note);
            if (batchNotes)
                batchNotes->push_back(note);
            brokenSaid = true;
        }
        const CreatureDisplays::Display_t* display = nullptr;
        for (const CreatureDisplays::Display_t& each : displays) {
            if (!displayGiven || each.id == displayId) {
                display = &each;
                break;
            }
        }
        if (displayGiven && display == nullptr)
            return "display " + std::to_string(displayId) + " is not one of " + modelName +
                   "'s displays (vellum displays lists them)";
        if (display != nullptr) {
            chosen.assign(display->skins.begin(), display->skins.end());
            from = "display " + std::to_string(display->id);
        }
    }

    std::vector<std::string> textures(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i].empty())
            continue;
        textures[i] = CreatureDisplays::SkinPath(modelName, chosen[i]);
        bool used = false;
        for (const Geometry::Texture_t& texture : geometry.textures)
            used = used || texture.type == CModelObject::FirstTypedTexture + i;
        std::vector<unsigned char> bytes;
        if (used && models.ReadTexture(textures[i], bytes) != 0)
            notes.push_back("skin texture " + textures[i] + " (" + from + ") not found: its parts stay plain");
    }
    models.SetTypedTextures(textures);

    const bool namesFirst = !namesLoaded;
    if (!namesLoaded) {
        namesLoaded = true;
        namesFailed = animationNames.Load(entries, settings, namesError) != 0;
    }
    if (namesFailed && (namesFirst || batchNotes)) {
        notes.push_back(namesError + ": the standard animation names serve");
        if (batchNotes)
            batchNotes->push_back(notes.back());
    }
    std::vector<CAnimationNames::Sequence_t> sequences;
    for (const Geometry::Sequence_t& sequence : geometry.sequences)
        sequences.push_back({sequence.id, sequence.variation});
    models.SetSequenceNames(animationNames.Names(sequences));
    return std::string();
}

std::string DressAndSay(CModelDressing& dressing, CModelObject& models, const std::string& modelName)
{
    std::vector<std::string> notes;
    const std::string undressed = dressing.Dress(models, modelName, notes);
    if (undressed.empty())
        for (const std::string& note : notes)
            std::cerr << "vellum: " << note << '\n';
    return undressed;
}

std::string DressForBatch(CModelDressing& dressing, CModelObject& models, const std::string& modelName,
                          CEntryNotes& notes)
{
    std::vector<std::string> said, batchSaid;
    const std::string undressed = dressing.Dress(models, modelName, said, &batchSaid);
    if (!undressed.empty())
        return undressed;
    for (const std::string& line : said) {
        if (std::find(batchSaid.begin(), batchSaid.end(), line) != batchSaid.end())
            notes.SayOnce(modelName, "vellum: " + line);
        else
            notes.Say(modelName, "vellum: " + line);
    }
    return undressed;
}

} // namespace Cli
