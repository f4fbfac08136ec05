#include "BuiltinLayouts.h"

#include <algorithm>
#include <cctype>

namespace BuiltinLayouts {

namespace {

using DBD::FieldKind;
const FieldKind I = DBD::FK_INT;
const FieldKind F = DBD::FK_FLOAT;
const FieldKind S = DBD::FK_STRING;

struct Column_t {
    const char* name;
    FieldKind kind;
    int count;   // 0: a single value, else an array of that many
};

struct Table_t {
    const char* table;
    const char* firstBuild;
    const char* lastBuild;
    std::vector<Column_t> columns;
};

// The original game (1.x), The Burning Crusade (2.x) and Wrath of the Lich
// King (3.x) clients, oldest first.
const Table_t Tables[] = {
    {"CreatureModelData.dbc", "1.0.0.3980", "1.12.3.6141",
     {{"ID", I, 0}, {"Flags", I, 0}, {"ModelName", S, 0}, {"SizeClass", I, 0}, {"ModelScale", F, 0},
      {"BloodID", I, 0}, {"FootprintTextureID", I, 0}, {"FootprintTextureLength", F, 0},
      {"FootprintTextureWidth", F, 0}, {"FootprintParticleScale", F, 0}, {"FoleyMaterialID", I, 0},
      {"FootstepShakeSize", I, 0}, {"DeathThudShakeSize", I, 0}, {"SoundID", I, 0}, {"CollisionWidth", F, 0},
      {"CollisionHeight", F, 0}}},
    {"CreatureModelData.dbc", "2.1.0.6692", "2.4.3.8606",
     {{"ID", I, 0}, {"Flags", I, 0}, {"ModelName", S, 0}, {"SizeClass", I, 0}, {"ModelScale", F, 0},
      {"BloodID", I, 0}, {"FootprintTextureID", I, 0}, {"FootprintTextureLength", F, 0},
      {"FootprintTextureWidth", F, 0}, {"FootprintParticleScale", F, 0}, {"FoleyMaterialID", I, 0},
      {"FootstepShakeSize", I, 0}, {"DeathThudShakeSize", I, 0}, {"SoundID", I, 0}, {"CollisionWidth", F, 0},
      {"CollisionHeight", F, 0}, {"MountHeight", F, 0}, {"GeoBox", F, 6}, {"AttachedEffectScale", F, 0}}},
    // The missile collision fields came with 3.1.0.
    {"CreatureModelData.dbc", "3.1.0.9767", "3.3.5.12340",
     {{"ID", I, 0}, {"Flags", I, 0}, {"ModelName", S, 0}, {"SizeClass", I, 0}, {"ModelScale", F, 0},
      {"BloodID", I, 0}, {"FootprintTextureID", I, 0}, {"FootprintTextureLength", F, 0},
      {"FootprintTextureWidth", F, 0}, {"FootprintParticleScale", F, 0}, {"FoleyMaterialID", I, 0},
      {"FootstepShakeSize", I, 0}, {"DeathThudShakeSize", I, 0}, {"SoundID", I, 0}, {"CollisionWidth", F, 0},
      {"CollisionHeight", F, 0}, {"MountHeight", F, 0}, {"GeoBoxMinX", F, 0}, {"GeoBoxMinY", F, 0},
      {"GeoBoxMinZ", F, 0}, {"GeoBoxMaxX", F, 0}, {"GeoBoxMaxY", F, 0}, {"GeoBoxMaxZ", F, 0},
      {"WorldEffectScale", F, 0}, {"AttachedEffectScale", F, 0}, {"MissileCollisionRadius", F, 0},
      {"MissileCollisionPush", F, 0}, {"MissileCollisionRaise", F, 0}}},
    {"CreatureDisplayInfo.dbc", "1.0.0.3980", "1.12.3.6141",
     {{"ID", I, 0}, {"ModelID", I, 0}, {"SoundID", I, 0}, {"ExtendedDisplayInfoID", I, 0},
      {"CreatureModelScale", F, 0}, {"CreatureModelAlpha", I, 0}, {"TextureVariation", S, 3}, {"SizeClass", I, 0},
      {"BloodID", I, 0}, {"NPCSoundID", I, 0}}},
    {"CreatureDisplayInfo.dbc", "2.4.0.8089", "2.4.3.8606",
     {{"ID", I, 0}, {"ModelID", I, 0}, {"SoundID", I, 0}, {"ExtendedDisplayInfoID", I, 0},
      {"CreatureModelScale", F, 0}, {"CreatureModelAlpha", I, 0}, {"TextureVariation", S, 3},
      {"PortraitTextureName", S, 0}, {"SizeClass", I, 0}, {"BloodID", I, 0}, {"NPCSoundID", I, 0},
      {"ParticleColorID", I, 0}}},
    {"CreatureDisplayInfo.dbc", "3.0.1.8820", "3.3.5.12340",
     {{"ID", I, 0}, {"ModelID", I, 0}, {"SoundID", I, 0}, {"ExtendedDisplayInfoID", I, 0},
      {"CreatureModelScale", F, 0}, {"CreatureModelAlpha", I, 0}, {"TextureVariation", S, 3},
      {"PortraitTextureName", S, 0}, {"SizeClass", I, 0}, {"BloodID", I, 0}, {"NPCSoundID", I, 0},
      {"ParticleColorID", I, 0}, {"CreatureGeosetData", I, 0}, {"ObjectEffectPackageID", I, 0}}},
    // 1.x and 2.x share one shape, with a field whose meaning nobody recorded.
    {"AnimationData.dbc", "1.0.0.3980", "1.12.3.6141",
     {{"ID", I, 0}, {"Name", S, 0}, {"Weaponflags", I, 0}, {"Bodyflags", I, 0}, {"Field_0_7_0_3694_004", I, 0},
      {"Flags", I, 0}, {"Fallback", I, 0}}},
    {"AnimationData.dbc", "2.0.0.5610", "2.4.3.8606",
     {{"ID", I, 0}, {"Name", S, 0}, {"Weaponflags", I, 0}, {"Bodyflags", I, 0}, {"Field_0_7_0_3694_004", I, 0},
      {"Flags", I, 0}, {"Fallback", I, 0}}},
    {"AnimationData.dbc", "3.0.1.8471", "3.3.5.12340",
     {{"ID", I, 0}, {"Name", S, 0}, {"Weaponflags", I, 0}, {"Bodyflags", I, 0}, {"Flags", I, 0},
      {"Fallback", I, 0}, {"BehaviorID", I, 0}, {"BehaviorTier", I, 0}}},
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Known_t Expand(const Table_t& table)
{
    Known_t known;
    known.table = table.table;
    known.builds.first.Parse(table.firstBuild);
    known.builds.last.Parse(table.lastBuild);
    for (const Column_t& column : table.columns) {
        if (column.count == 0) {
            known.layout.fields.push_back({column.name, column.kind, 4});
            continue;
        }
        for (int i = 0; i < column.count; ++i)
            known.layout.fields.push_back({std::string(column.name) + "[" + std::to_string(i) + "]", column.kind, 4});
    }
    return known;
}

} // namespace

const std::vector<Known_t>& All()
{
    static const std::vector<Known_t> all = [] {
        std::vector<Known_t> expanded;
        for (const Table_t& table : Tables)
            expanded.push_back(Expand(table));
        return expanded;
    }();
    return all;
}

const Known_t* Find(const std::string& tableFile, const DBD::Build_t& build, int64_t fieldCount, int64_t recordSize)
{
    const std::string key = Lower(tableFile);
    const Known_t* newest = nullptr;
    for (const Known_t& known : All()) {
        if (Lower(known.table) != key)
            continue;
        if (build.IsSet()) {
            if (known.builds.Contains(build))
                return &known;
            continue;
        }
        if (known.layout.FieldCount() == fieldCount && known.layout.RecordSize() == recordSize &&
            (newest == nullptr || newest->builds.last < known.builds.last))
            newest = &known;
    }
    return newest;
}

std::vector<const Known_t*> ForTable(const std::string& tableFile)
{
    const std::string key = Lower(tableFile);
    std::vector<const Known_t*> found;
    for (const Known_t& known : All())
        if (Lower(known.table) == key)
            found.push_back(&known);
    return found;
}

} // namespace BuiltinLayouts
