/*
 * Builds the scene groups to verify, runs the asset check over them and over the template names it
 * reports, and returns the faults as text. Floor groups come from the level catalogue, so a new
 * floor letter there is covered without a change here. Both functions add to one list of problems;
 * an empty result means none were found.
 */
#include "game/ShippedAssets.h"

#include <set>

#include "engine/core/World.h"

namespace skarvel {

std::vector<sk::SceneGroup> ShippedSceneGroups(const sk::AssetLibrary& assets, std::vector<std::string>& problems) {
    std::vector<sk::SceneGroup> groups = {
        {{}, {"Menu"}},
        {{"Menu"}, {"FinishLevel"}},
        {{"Menu"}, {"Room"}},
        {{"Menu"}, {"ChoixPersonnage"}},
    };
    const std::string file = assets.Path("catalogue/levels.json");
    std::string error;
    auto catalogue = sk::AssetLibrary::ReadJson(file, error);
    if (!catalogue || !catalogue->is_object() || !catalogue->contains("levels") || !(*catalogue)["levels"].is_array()) {
        // An empty error here means the file was read but has the wrong shape. The four fixed
        // groups are still returned, so they get checked even without a catalogue.
        problems.push_back(error.empty() ? file + ": expected { \"levels\": [ ... ] }" : error);
        return groups;
    }
    std::set<std::string> floors;   // a level "C10" is played on floor "C"; a coming-soon entry is never played
    for (auto& level : (*catalogue)["levels"])
        if (level.is_object() && level.contains("Level") && level["Level"].is_string() &&
            !level["Level"].get<std::string>().empty() && !level.value("isComingSoon", false))
            floors.insert(level["Level"].get<std::string>().substr(0, 1));
    // Levels "A3", "A7" and "C10" leave floors "A" and "C", hence two groups.
    for (auto& f : floors) groups.push_back({{"Menu"}, {"MainGame", f}});
    return groups;
}

std::vector<std::string> CheckShippedAssets(sk::World& world) {
    std::vector<std::string> problems;
    auto* assets = world.Get<sk::AssetLibrary>();
    if (!assets) return {"no asset folder is installed"};
    sk::AssetCheck check(world, *assets, sk::ComponentRegistry::Global());
    for (auto& group : ShippedSceneGroups(*assets, problems)) check.CheckGroup(group, problems);
    for (auto& name : check.TemplateNames()) check.CheckTemplate(name, problems);
    // "MainGame" is built once per floor: its own faults are told once.
    std::vector<std::string> once;
    // The set only filters repeats; the vector keeps the order in which faults were first found.
    std::set<std::string> seen;
    for (auto& p : problems)
        if (seen.insert(p).second) once.push_back(p);
    return once;
}

}  // namespace skarvel
