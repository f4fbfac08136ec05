#include "CreatureDisplays.h"

#include "ClientTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace CreatureDisplays {

const char* const ModelDataEntry = "DBFilesClient\\CreatureModelData.dbc";
const char* const DisplayInfoEntry = "DBFilesClient\\CreatureDisplayInfo.dbc";

namespace {

// Lower case, "\\" separators, no model suffix: the key two names of one model share.
std::string ModelKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* suffix : {".mdx", ".mdl", ".m2"}) {
        const size_t length = std::char_traits<char>::length(suffix);
        if (key.size() > length && key.compare(key.size() - length, length, suffix) == 0) {
            key.erase(key.size() - length);
            break;
        }
    }
    return key;
}

std::string RowText(const std::string& entry, int64_t row)
{
    return entry + ", record " + std::to_string(row + 1);
}

} // namespace

bool SameModel(const std::string& a, const std::string& b)
{
    return ModelKey(a) == ModelKey(b);
}

std::string SkinPath(const std::string& modelName, const std::string& skin)
{
    const size_t slash = modelName.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : modelName.substr(0, slash + 1)) + skin + ".blp";
}

int Find(CEntrySource& entries, const std::string& modelName, const LayoutSettings_t& settings,
         std::vector<Display_t>& displays, std::string& error)
{
    displays.clear();
    CClientTable models;
    if (const int failed = models.Load(entries, ModelDataEntry, settings, error))
        return failed == CClientTable::CT_MISSING ? CD_NO_TABLES : CD_BROKEN;
    std::vector<int> modelColumns;
    if (models.Columns({"ID", "ModelName"}, modelColumns, error) != 0) {
        error = std::string(ModelDataEntry) + ": " + error;
        return CD_BROKEN;
    }
    const std::string key = ModelKey(modelName);
    std::set<uint32_t> modelIds;
    for (int64_t row = 0; row < models.Rows(); ++row) {
        std::string_view name;
        if (!models.String(row, modelColumns[1], name)) {
            error = RowText(ModelDataEntry, row) + ": the model name lies outside the string block";
            return CD_BROKEN;
        }
        if (ModelKey(std::string(name)) == key)
            modelIds.insert(models.Uint(row, modelColumns[0]));
    }

    CClientTable infos;
    if (const int failed = infos.Load(entries, DisplayInfoEntry, settings, error))
        return failed == CClientTable::CT_MISSING ? CD_NO_TABLES : CD_BROKEN;
    std::vector<int> infoColumns;
    if (infos.Columns({"ID", "ModelID", "TextureVariation[0]", "TextureVariation[1]", "TextureVariation[2]"},
                      infoColumns, error) != 0) {
        error = std::string(DisplayInfoEntry) + ": " + error;
        return CD_BROKEN;
    }
    if (modelIds.empty())
        return CD_OK;
    for (int64_t row = 0; row < infos.Rows(); ++row) {
        const uint32_t modelId = infos.Uint(row, infoColumns[1]);
        if (modelIds.count(modelId) == 0)
            continue;
        Display_t display;
        display.id = infos.Uint(row, infoColumns[0]);
        display.modelId = modelId;
        for (size_t i = 0; i < 3; ++i) {
            std::string_view skin;
            if (!infos.String(row, infoColumns[2 + i], skin)) {
                error = RowText(DisplayInfoEntry, row) + ": a texture name lies outside the string block";
                return CD_BROKEN;
            }
            display.skins[i] = std::string(skin);
        }
        displays.push_back(std::move(display));
    }
    return CD_OK;
}

std::vector<SkinSet_t> SkinSets(const std::vector<Display_t>& displays)
{
    std::vector<SkinSet_t> sets;
    std::map<std::array<std::string, 3>, size_t> index;
    for (const Display_t& display : displays) {
        const auto [at, added] = index.emplace(display.skins, sets.size());
        if (added)
            sets.push_back({display.skins, {}});
        sets[at->second].displayIds.push_back(display.id);
    }
    return sets;
}

} // namespace CreatureDisplays
