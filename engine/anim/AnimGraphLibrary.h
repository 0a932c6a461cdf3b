#pragma once
// Animator graphs by name, read from assets/anim/NAME.json and parsed once per asset folder. The
// world's AnimatorSystem keeps one library; without it, graphs are read afresh on each load.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimGraph.h"

namespace sk {

class World;

class AnimGraphLibrary {
public:
    // The graph NAME under `assetsRoot`; null with `error` naming the file and the fault.
    std::shared_ptr<const AnimGraph> Load(const std::string& assetsRoot, const std::string& name, std::string& error);
    // Forgets every parsed graph (the next Load reads the files again).
    void Clear() { graphs_.clear(); }

    // The file a graph name maps to.
    static std::string PathOf(const std::string& assetsRoot, const std::string& name);
    // Reads one graph file without caching.
    static std::shared_ptr<const AnimGraph> ReadFile(const std::string& assetsRoot, const std::string& name,
                                                     std::string& error);
    // A graph for `world`: from its asset folder (the AssetLibrary service, else the default
    // root), through the AnimatorSystem's library when the world has one.
    static std::shared_ptr<const AnimGraph> Resolve(World* world, const std::string& name, std::string& error);

private:
    std::unordered_map<std::string, std::shared_ptr<const AnimGraph>> graphs_;   // by file path
};

}  // namespace sk
