#include "engine/data/TemplateLibrary.h"

#include <cstdio>

#include "engine/data/JsonSceneLoader.h"
#include "engine/data/ObjectBuilder.h"

namespace sk {

GameObject* TemplateLibrary::Instantiate(World& world, const std::string& name, const glm::vec3& pos,
                                         const glm::quat& rot, Transform* parent) {
    ObjectBuilder builder(world, *assets_, registry_);
    GameObject* root = nullptr;
    std::string error;
    if (!builder.BuildTemplate(name, parent, root, error) || !builder.CheckRequired(error)) {
        if (root) world.DiscardUnwoken({root});
        lastError_ = error;
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return nullptr;
    }
    root->transform.SetPosition(pos);
    root->transform.SetRotation(rot);
    world.WakeHierarchy(*root);
    return root->Alive() ? root : nullptr;
}

bool TemplateLibrary::Exists(const std::string& name) {
    std::string error;
    return assets_->Template(name, error) != nullptr;
}

std::shared_ptr<AssetLibrary> InstallDataLayer(World& world, const std::string& assetsRoot,
                                               const ComponentRegistry& registry) {
    auto assets = std::make_shared<AssetLibrary>(assetsRoot);
    world.scenes().SetLoader(std::make_shared<JsonSceneLoader>(assets, registry));
    world.SetTemplateFactory(std::make_shared<TemplateLibrary>(assets, registry));
    world.Provide<AssetLibrary>(assets.get());
    return assets;
}

}  // namespace sk
