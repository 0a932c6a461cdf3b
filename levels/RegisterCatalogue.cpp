// Registration of the level catalogue component: its list comes inline or, more usually, from a
// catalogue file under the asset folder, read while the scene loads.

#include "engine/data/AssetLibrary.h"
#include "levels/LevelGame.h"

namespace skarvel {

void RegisterCatalogueComponents(sk::ComponentRegistry& registry) {
    registry.Register<LevelGame>("LevelGame")
        .Custom("TousLesLevels", [](LevelGame& c, const sk::Json& j, sk::LoadContext& ctx, std::string& err) {
            if (j.is_string()) {
                const std::string file = j.get<std::string>();
                // Sub-folders are fine ("catalogue/levels.json"); leaving the asset folder is not.
                if (file.find("..") != std::string::npos || file.empty() || file.front() == '/')
                    return err = "'" + file + "' is not a file inside the asset folder", false;
                auto* assets = ctx.world ? ctx.world->Get<sk::AssetLibrary>() : nullptr;
                const std::string path = assets ? assets->Path(file) : sk::AssetLibrary::DefaultRoot() + "/" + file;
                return LoadCatalogue(path, c.TousLesLevels, err, ctx.world);
            }
            return ReadCatalogue(j, c.TousLesLevels, ctx, err);
        });
}

}  // namespace skarvel
