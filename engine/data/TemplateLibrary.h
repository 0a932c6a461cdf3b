#pragma once
// Object templates from assets/templates/NAME.json, instantiated into the world.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

class TemplateLibrary : public TemplateFactory {
public:
    TemplateLibrary(std::shared_ptr<AssetLibrary> assets, const ComponentRegistry& registry)
        : assets_(std::move(assets)), registry_(registry) {}

    GameObject* Instantiate(World& world, const std::string& name, const glm::vec3& pos, const glm::quat& rot,
                            Transform* parent) override;
    bool Exists(const std::string& name) override;
    // The last build error (also written to stderr).
    const std::string& lastError() const { return lastError_; }

private:
    std::shared_ptr<AssetLibrary> assets_;
    const ComponentRegistry& registry_;
    std::string lastError_;
};

// Gives a world its data layer: the JSON scene loader and the template library on one asset
// folder. Returns the asset library (also provided to the world as a service).
std::shared_ptr<AssetLibrary> InstallDataLayer(World& world, const std::string& assetsRoot,
                                               const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace sk
