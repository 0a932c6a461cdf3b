/*
 * Builds template instances in two stages: BuildUnwoken makes and checks the whole tree, then
 * Instantiate places and wakes it. LoadError runs the same build as a trial, discards the result
 * and remembers the outcome by name, which Exists relies on. InstallDataLayer connects this
 * library and the scene loader to one shared asset library.
 */
#include "engine/data/TemplateLibrary.h"

#include <cstdio>
#include <filesystem>

#include "engine/data/JsonSceneLoader.h"
#include "engine/data/ObjectBuilder.h"

namespace sk {

GameObject* TemplateLibrary::BuildUnwoken(World& world, const std::string& name, Transform* parent,
                                          std::string& error) {
    // A new builder each time keeps depth counts and required-field records to this one instance.
    ObjectBuilder builder(world, *assets_, registry_);
    GameObject* root = nullptr;
    if (builder.BuildTemplate(name, parent, root, error) && builder.CheckRequired(error)) return root;
    // A failed build may still have set the root, so the partial tree is discarded here.
    if (root) world.DiscardUnwoken({root});
    return nullptr;
}

GameObject* TemplateLibrary::Instantiate(World& world, const std::string& name, const glm::vec3& pos,
                                         const glm::quat& rot, Transform* parent) {
    std::string error;
    GameObject* root = BuildUnwoken(world, name, parent, error);
    if (!root) {
        lastError_ = error;
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return nullptr;
    }
    // Placed before waking, so code that runs on wake sees the final position and rotation, which
    // replace the template's own.
    root->transform.SetPosition(pos);
    root->transform.SetRotation(rot);
    world.WakeHierarchy(*root);
    // Waking can run code that destroys the new object, so it is handed out only if still alive.
    return root->Alive() ? root : nullptr;
}

bool TemplateLibrary::Exists(const std::string& name) { return LoadError(name).empty(); }

std::string TemplateLibrary::LoadError(const std::string& name) {
    if (auto it = checked_.find(name); it != checked_.end()) return it->second;
    std::string error;
    if (!assets_->Template(name, error)) {
        const bool missing = AssetLibrary::IsSafeName(name) && !std::filesystem::exists(assets_->TemplatePath(name));
        return checked_[name] = missing || error.empty() ? "no template named '" + name + "'" : error;
    }
    // Without a world only the reading of the file is checked.
    if (!world_) return checked_[name] = "";
    // While it is built, a template that refers to itself counts as loading.
    checked_[name] = "";
    GameObject* root = BuildUnwoken(*world_, name, nullptr, error);
    if (root) world_->DiscardUnwoken({root});
    return checked_[name] = root ? "" : error;
}

std::shared_ptr<AssetLibrary> InstallDataLayer(World& world, const std::string& assetsRoot,
                                               const ComponentRegistry& registry) {
    auto assets = std::make_shared<AssetLibrary>(assetsRoot);
    world.scenes().SetLoader(std::make_shared<JsonSceneLoader>(assets, registry));
    world.SetTemplateFactory(std::make_shared<TemplateLibrary>(assets, registry, &world));
    world.Provide<AssetLibrary>(assets.get());
    return assets;
}

}  // namespace sk
