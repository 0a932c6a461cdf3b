/*
 * Loads a scene in two steps: Parse reads and checks the file without touching a world, and Build
 * creates its objects from that result. Build makes the roots in file order, then resolves the
 * references queued on the way, then checks required fields. It stops at the first failure.
 */
#include "engine/data/JsonSceneLoader.h"

#include "engine/data/ObjectBuilder.h"

namespace sk {

namespace {
struct ParsedScene {
    std::string file;
    std::shared_ptr<const Json> json;
};
}  // namespace

std::shared_ptr<const void> JsonSceneLoader::Parse(const std::string& name, std::string& error) {
    if (!AssetLibrary::IsSafeName(name)) {
        error = "'" + name + "' is not a valid scene name";
        return nullptr;
    }
    const std::string file = assets_->ScenePath(name);
    auto j = AssetLibrary::ReadJson(file, error);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        error = file + ": expected { \"objects\": [ ... ] }";
        return nullptr;
    }
    return std::make_shared<ParsedScene>(ParsedScene{file, j});
}

bool JsonSceneLoader::Build(World& world, const std::shared_ptr<const void>& parsed, int,
                            std::vector<GameObject*>& roots, std::string& error) {
    // `parsed` must be a non-null result of Parse, since the void pointer carries no type to
    // check.
    const auto& scene = *static_cast<const ParsedScene*>(parsed.get());
    ObjectBuilder builder(world, *assets_, registry_);
    LoadContext ctx;
    ctx.world = &world;
    ctx.file = scene.file;
    // Holds `roots` by reference, so the fixups see the roots added after this point.
    ctx.resolvePath = [&roots](const std::string& path) -> GameObject* {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (!r || r->name != first) continue;
            if (slash == std::string::npos) return r;
            // When this root lacks the rest of the path, the search goes on to the next root of
            // the same name.
            if (Transform* t = r->transform.Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    };
    for (const Json& obj : (*scene.json)["objects"]) {
        std::string name = "GameObject";
        if (obj.is_object()) {
            if (auto n = obj.find("name"); n != obj.end() && n->is_string())
                name = n->get<std::string>();
            else if (auto t = obj.find("template"); t != obj.end() && t->is_string())
                name = t->get<std::string>();
        }
        GameObject* created = nullptr;
        const bool ok = builder.Build(obj, nullptr, ctx, name, created, error);
        // Added before the result is checked, so the caller also receives a root whose build
        // failed partway.
        if (created) roots.push_back(created);
        if (!ok) return false;
    }
    // Fixups come first, because a required reference is still empty until its fixup has assigned
    // it.
    return RunFixups(ctx, error) && builder.CheckRequired(error);
}

}  // namespace sk
