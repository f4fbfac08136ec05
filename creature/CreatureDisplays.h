#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "EntrySource.h"
#include "LayoutSettings.h"

// A model's displays as the client's tables give them: the CreatureModelData
// rows naming the model and the CreatureDisplayInfo rows naming those, each
// with the skins for the texture types 11, 12 and 13 (a skin is a texture of
// that name, ".blp" added, in the model's folder).
namespace CreatureDisplays {

extern const char* const ModelDataEntry;     // "DBFilesClient\\CreatureModelData.dbc"
extern const char* const DisplayInfoEntry;   // "DBFilesClient\\CreatureDisplayInfo.dbc"

struct Display_t {
    uint32_t id = 0;
    uint32_t modelId = 0;
    std::array<std::string, 3> skins;   // empty where the display sets none
};

// Displays that dress the model alike: the skins and every display id giving them.
struct SkinSet_t {
    std::array<std::string, 3> skins;
    std::vector<uint32_t> displayIds;
};

enum Result { CD_OK = 0, CD_BROKEN = -1, CD_NO_TABLES = -2 };

// The model's displays in table order. CD_NO_TABLES (error names the missing
// table) when the client has no such tables: the model is then shown as it
// is. CD_BROKEN when a table cannot be read or laid out (error says why).
// modelName is the model's archive name ("Creature\\Rabbit\\Rabbit.m2").
int Find(CEntrySource& entries, const std::string& modelName, const LayoutSettings_t& settings,
         std::vector<Display_t>& displays, std::string& error);

// One entry per distinct set of skins, in the order of their first display.
std::vector<SkinSet_t> SkinSets(const std::vector<Display_t>& displays);

// Whether two model names are the same model: letter case, "/" or "\\" and
// the suffix (.mdx, .mdl, .m2) aside.
bool SameModel(const std::string& a, const std::string& b);

// The archive name of a skin's texture: "Creature\\Rabbit\\RabbitSkin.blp".
std::string SkinPath(const std::string& modelName, const std::string& skin);

} // namespace CreatureDisplays
