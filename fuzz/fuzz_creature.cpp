// The client tables behind a creature's displays and animation names: the
// first byte picks which of CreatureModelData, CreatureDisplayInfo and
// AnimationData the rest of the input replaces (the others are small sound
// tables) and the client build the layouts are chosen for; then the model's
// displays are looked up, grouped by skins, and the sequences named.
#include "AnimationNames.h"
#include "CreatureDisplays.h"
#include "CreatureFixtures.h"
#include "MemoryEntrySource.h"
#include "Require.h"

#include <map>
#include <set>

namespace {

const char* const Builds[] = {"", "3.3.5.12340", "2.4.3.8606", "1.12.1.5875"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::map<std::string, std::string> files;
    files[CreatureDisplays::ModelDataEntry] =
        CreatureFixtures::ModelData({{1, "Creature\\Hare\\Hare.mdx"}, {2, "Creature\\Fox\\Fox.mdx"}});
    files[CreatureDisplays::DisplayInfoEntry] =
        CreatureFixtures::DisplayInfo({{10, 1, {"HareSkin", "", ""}}, {11, 2, {"Fox", "FoxEyes", ""}}});
    files[CAnimationNames::TableEntry] = CreatureFixtures::AnimationData({{0, "Stand"}, {4, "Walk"}});
    const char* const slots[] = {CreatureDisplays::ModelDataEntry, CreatureDisplays::DisplayInfoEntry,
                                 CAnimationNames::TableEntry};
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 3) == 3)
        files.erase(slots[(data[0] >> 4) % 3]);
    else
        files[slots[data[0] & 3]] = input;
    LayoutSettings_t settings;
    settings.build.Parse(Builds[(data[0] >> 2) & 3]);
    CMemoryEntrySource entries;
    for (const auto& [name, bytes] : files)
        entries.Add(name, bytes);

    std::vector<CreatureDisplays::Display_t> displays;
    std::string error;
    const int found = CreatureDisplays::Find(entries, "creature/hare/HARE.m2", settings, displays, error);
    FUZZ_REQUIRE(found == CreatureDisplays::CD_OK || !error.empty());
    FUZZ_REQUIRE(found == CreatureDisplays::CD_OK || displays.empty());
    size_t grouped = 0;
    for (const CreatureDisplays::SkinSet_t& set : CreatureDisplays::SkinSets(displays))
        grouped += set.displayIds.size();
    FUZZ_REQUIRE(grouped == displays.size());

    CAnimationNames names;
    const int loaded = names.Load(entries, settings, error);
    FUZZ_REQUIRE(loaded == 0 || !error.empty());
    std::vector<CAnimationNames::Sequence_t> sequences;
    for (size_t i = 0; i + 1 < input.size() && i < 64; i += 2)
        sequences.push_back({static_cast<unsigned char>(input[i]), static_cast<unsigned char>(input[i + 1]) & 3u});
    const std::vector<std::string> named = names.Names(sequences);
    FUZZ_REQUIRE(named.size() == sequences.size());
    FUZZ_REQUIRE(std::set<std::string>(named.begin(), named.end()).size() <= named.size());
    return 0;
}
