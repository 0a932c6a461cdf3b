/*
 * Answers whether a template carries a component type by reading its JSON, then following its
 * "template" entry to the one it is based on. A missing library, an empty reference or an
 * unreadable template gives false.
 */
#include "hazards/TemplateTraits.h"

#include "engine/data/AssetLibrary.h"

namespace skarvel {

bool TemplateDeclares(sk::World& world, const sk::TemplateRef& tpl, const std::string& type) {
    auto* assets = world.Get<sk::AssetLibrary>();
    if (!assets || !tpl) return false;
    std::string name = tpl.name;
    // The limit covers the template itself and up to seven bases, so a chain that loops back on
    // itself still ends.
    for (int depth = 0; depth < 8 && !name.empty(); ++depth) {
        std::string error;
        auto json = assets->Template(name, error);
        if (!json) return false;
        if (auto it = json->find("components"); it != json->end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", std::string()) == type) return true;
        auto base = json->find("template");
        name = base != json->end() && base->is_string() ? base->get<std::string>() : std::string();
    }
    return false;
}

}  // namespace skarvel
