/*
 * Declares the scene loader that reads a file in Parse, which takes no World, and fills a World in
 * Build.
 */
#pragma once
// Scenes from assets/scenes/NAME.json: { "objects": [ object descriptions ] }.

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

class JsonSceneLoader : public SceneLoader {
public:
    JsonSceneLoader(std::shared_ptr<AssetLibrary> assets, const ComponentRegistry& registry)
        : assets_(std::move(assets)), registry_(registry) {}

    // The pointer hides its real type; Build accepts nothing but a result of this method.
    std::shared_ptr<const void> Parse(const std::string& name, std::string& error) override;
    bool Build(World& world, const std::shared_ptr<const void>& parsed, int handle, std::vector<GameObject*>& roots,
               std::string& error) override;

private:
    std::shared_ptr<AssetLibrary> assets_;
    // Held by reference, so the registry must outlive the loader.
    const ComponentRegistry& registry_;
};

}  // namespace sk
