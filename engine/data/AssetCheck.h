#pragma once
// Loads shipped data the way play does and lists everything wrong with it, without waking a single
// object: scenes in the groups play puts together, and every template. A problem is one line that
// names the file, object, component and field.

#include <string>
#include <vector>

#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

class World;

// Scenes that are on stage together: `carried` were loaded before and only their objects that
// survive loads are still there ("Menu" under a level); `scenes` are loaded one after the other
// (a level is "MainGame" and then its floor, additively).
struct SceneGroup {
    std::vector<std::string> carried;
    std::vector<std::string> scenes;
    std::string Label() const;
};

class AssetCheck {
public:
    AssetCheck(World& world, AssetLibrary& assets, const ComponentRegistry& registry)
        : world_(world), assets_(assets), registry_(registry) {}

    // Builds the group and appends its problems: load errors, required references left unset, and
    // a component whose needed companion type the group does not hold.
    void CheckGroup(const SceneGroup& group, std::vector<std::string>& problems);
    // Builds one template on its own and appends its problems.
    void CheckTemplate(const std::string& name, std::vector<std::string>& problems);
    // Every template file of the asset folder, by name, sorted.
    std::vector<std::string> TemplateNames() const;

private:
    // Builds scene `name`; its roots go to `roots`; false (and the problems) when it failed.
    bool BuildScene(const std::string& name, std::vector<GameObject*>& roots, std::vector<std::string>& problems);

    World& world_;
    AssetLibrary& assets_;
    const ComponentRegistry& registry_;
};

}  // namespace sk
