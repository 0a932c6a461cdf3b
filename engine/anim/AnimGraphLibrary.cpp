/*
 * Maps a graph name to its JSON file, parses it and hands out shared read-only graphs. Resolve
 * picks the asset root and then either the cached path, Load, or a direct ReadFile when no
 * AnimatorSystem exists. Load falls through to ReadFile on a miss. Because graphs are held by
 * shared_ptr, one still in use outlives a Clear of the cache.
 */
#include "engine/anim/AnimGraphLibrary.h"

#include "engine/anim/AnimGraphReader.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"

namespace sk {

std::string AnimGraphLibrary::PathOf(const std::string& assetsRoot, const std::string& name) {
    return assetsRoot + "/anim/" + name + ".json";
}

std::shared_ptr<const AnimGraph> AnimGraphLibrary::ReadFile(const std::string& assetsRoot, const std::string& name,
                                                            std::string& error) {
    // The name is checked before it becomes part of a path. A rejected name never enters the cache
    // either, since Load stores only graphs that ReadFile returned.
    if (!AssetLibrary::IsSafeName(name)) return error = "'" + name + "' is not a valid animator graph name", nullptr;
    const std::string path = PathOf(assetsRoot, name);
    auto json = AssetLibrary::ReadJson(path, error);
    if (!json) return nullptr;
    auto graph = ReadAnimGraph(*json, name, error);
    if (!graph) error = path + ": " + error;
    return graph;
}

std::shared_ptr<const AnimGraph> AnimGraphLibrary::Load(const std::string& assetsRoot, const std::string& name,
                                                        std::string& error) {
    const std::string key = PathOf(assetsRoot, name);
    if (auto it = graphs_.find(key); it != graphs_.end()) return it->second;
    auto graph = ReadFile(assetsRoot, name, error);
    if (graph) graphs_.emplace(key, graph);   // failures are not kept: a fixed file loads next time
    return graph;
}

std::shared_ptr<const AnimGraph> AnimGraphLibrary::Resolve(World* world, const std::string& name, std::string& error) {
    const AssetLibrary* assets = world ? world->Get<AssetLibrary>() : nullptr;
    const std::string root = assets ? assets->root() : AssetLibrary::DefaultRoot();
    if (AnimatorSystem* sys = world ? world->GetSystem<AnimatorSystem>() : nullptr) return sys->graphs().Load(root, name, error);
    return ReadFile(root, name, error);
}

}  // namespace sk
