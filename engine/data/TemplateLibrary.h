#pragma once
// Object templates from assets/templates/NAME.json, instantiated into the world.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

class TemplateLibrary : public TemplateFactory {
public:
    // `world` (when given) is where Exists builds a template once, unwoken, to see that it loads.
    TemplateLibrary(std::shared_ptr<AssetLibrary> assets, const ComponentRegistry& registry, World* world = nullptr)
        : assets_(std::move(assets)), registry_(registry), world_(world) {}

    GameObject* Instantiate(World& world, const std::string& name, const glm::vec3& pos, const glm::quat& rot,
                            Transform* parent) override;
    // A template exists when it builds: a file that reads but does not build (an unknown field,
    // a template of its own that fails) would leave a level without its coins at run time.
    // Checked once per name.
    bool Exists(const std::string& name) override;
    std::string LoadError(const std::string& name) override;
    // The last build error (also written to stderr).
    const std::string& lastError() const { return lastError_; }

private:
    // An instance built and checked but not woken; null (nothing left behind) with `error`.
    GameObject* BuildUnwoken(World& world, const std::string& name, Transform* parent, std::string& error);

    std::shared_ptr<AssetLibrary> assets_;
    const ComponentRegistry& registry_;
    std::string lastError_;
    World* world_ = nullptr;
    std::unordered_map<std::string, std::string> checked_;   // name -> why it does not build ("" : it does)
};

// Gives a world its data layer: the JSON scene loader and the template library on one asset
// folder. Returns the asset library (also provided to the world as a service).
std::shared_ptr<AssetLibrary> InstallDataLayer(World& world, const std::string& assetsRoot,
                                               const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace sk
