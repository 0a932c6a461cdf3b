/*
 * Builds scenes and templates in a world without playing them and gathers, as lines of text, what
 * fails to load or is absent. For a group of scenes, the carried scenes are built first and only
 * their surviving roots count as on stage, then the group's own scenes join them. The component
 * types found there are matched against what each type needs in its scene. Everything built is
 * discarded again before a check returns, so checks leave no objects behind.
 */
#include "engine/data/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/World.h"
#include "engine/data/JsonSceneLoader.h"
#include "engine/data/ObjectBuilder.h"

namespace sk {

namespace {

// A load error may hold several lines (every unset required field of the file).
void AppendLines(const std::string& text, std::vector<std::string>& out) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
}

// Walks the hierarchy depth first. try_emplace keeps the first object seen with a type, so a type
// used by fifty objects is reported at one place. Components the registry does not know are
// skipped.
void CollectTypes(const Transform& t, const ComponentRegistry& registry, std::map<std::string, std::string>& where,
                  std::set<std::string>& present, const std::string& file) {
    for (auto& c : t.gameObject().components())
        if (const ComponentType* type = registry.FindFor(*c)) {
            present.insert(type->name);
            where.try_emplace(type->name, file + ": object '" + t.gameObject().name + "'");
        }
    for (Transform* child : t.children()) CollectTypes(*child, registry, where, present, file);
}

}  // namespace

// Carried "Hub" with scene "Level" gives "Hub (what survives) + Level".
std::string SceneGroup::Label() const {
    std::string s;
    for (auto& n : carried) s += (s.empty() ? "" : " + ") + n + " (what survives)";
    for (auto& n : scenes) s += (s.empty() ? "" : " + ") + n;
    return s;
}

bool AssetCheck::BuildScene(const std::string& name, std::vector<GameObject*>& roots,
                            std::vector<std::string>& problems) {
    // The empty deleter lets the loader share the library without owning it; the member must
    // outlive the loader.
    JsonSceneLoader loader(std::shared_ptr<AssetLibrary>(&assets_, [](AssetLibrary*) {}), registry_);
    std::string error;
    auto parsed = loader.Parse(name, error);
    if (!parsed) {
        AppendLines(error, problems);
        return false;
    }
    std::vector<GameObject*> built;
    const bool ok = loader.Build(world_, parsed, -1, built, error);
    // Roots are handed over even when the build failed, so the caller can discard a partial scene.
    roots.insert(roots.end(), built.begin(), built.end());
    if (!ok) AppendLines(error, problems);
    return ok;
}

void AssetCheck::CheckGroup(const SceneGroup& group, std::vector<std::string>& problems) {
    std::vector<GameObject*> all;
    std::vector<GameObject*> onStage;   // what play has in the world once the group is loaded
    std::vector<std::string> ignored;
    bool whole = true;
    for (auto& name : group.carried) {
        std::vector<GameObject*> roots;
        // BuildScene stands left of && so that it still runs after an earlier scene has failed.
        whole = BuildScene(name, roots, ignored) && whole;   // its own group reports its faults
        for (GameObject* r : roots)
            if (world_.SurvivesLoads(*r)) onStage.push_back(r);
        // Roots that do not survive are off stage but still have to be discarded.
        all.insert(all.end(), roots.begin(), roots.end());
    }
    std::map<GameObject*, std::string> fileOf;
    for (GameObject* r : onStage) fileOf[r] = assets_.ScenePath(group.carried.front());
    for (auto& name : group.scenes) {
        std::vector<GameObject*> roots;
        whole = BuildScene(name, roots, problems) && whole;
        for (GameObject* r : roots) fileOf[r] = assets_.ScenePath(name);
        onStage.insert(onStage.end(), roots.begin(), roots.end());
        all.insert(all.end(), roots.begin(), roots.end());
    }
    // With a scene only partly built, a needed type could seem absent merely because its object
    // was not made.
    if (whole) {
        std::set<std::string> present;
        std::map<std::string, std::string> where;
        for (GameObject* r : onStage) CollectTypes(r->transform, registry_, where, present, fileOf[r]);
        for (auto& [typeName, at] : where) {
            const ComponentType* type = registry_.Find(typeName);
            for (auto& needed : type->needsInScene)
                if (!present.count(needed))
                    problems.push_back(at + ": component '" + typeName + "': needs a '" + needed +
                                       "' on stage, and " + group.Label() + " holds none");
        }
    }
    // Frees every root, so the pointers in onStage and fileOf are dead from here.
    world_.DiscardUnwoken(all);
}

void AssetCheck::CheckTemplate(const std::string& name, std::vector<std::string>& problems) {
    ObjectBuilder builder(world_, assets_, registry_);
    GameObject* root = nullptr;
    std::string error;
    if (!builder.BuildTemplate(name, nullptr, root, error)) AppendLines(error, problems);
    else
        for (auto& line : builder.UnsetRequired()) problems.push_back(line);
    // A failed build may still have set root.
    if (root) world_.DiscardUnwoken({root});
}

std::vector<std::string> AssetCheck::TemplateNames() const {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(assets_.root() + "/templates", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps reports comparable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sk
