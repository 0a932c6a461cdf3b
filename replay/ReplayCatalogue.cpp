/*
 * Finds a level's entry in the catalogue file and compares two such entries as JSON text. Record
 * supplies the text a recording stores, and Difference sets it against the present record and
 * words the first mismatch it meets.
 */
#include "replay/ReplayCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/data/AssetLibrary.h"

namespace skarvel {

namespace {
constexpr const char* kCatalogueFile = "catalogue/levels.json";
}

std::string ReplayCatalogue::Record(const sk::AssetLibrary& assets, const std::string& level) {
    std::string error;
    const auto json = sk::AssetLibrary::ReadJson(assets.Path(kCatalogueFile), error);
    // A file that can't be read gives the same empty text as an unknown level.
    if (!json || !json->contains("levels")) return "";
    for (const auto& entry : json->at("levels"))
        if (entry.is_object() && entry.value("Level", std::string()) == level) return entry.dump();
    return "";
}

std::string ReplayCatalogue::Difference(const std::string& recorded, const std::string& now) {
    if (recorded == now) return "";
    if (now.empty()) return "the level is no longer in the catalogue";
    // Parsed without exceptions: bad text gives a discarded value, which is no object and so ends
    // in the general message below.
    const auto was = nlohmann::json::parse(recorded, nullptr, false);
    const auto is = nlohmann::json::parse(now, nullptr, false);
    if (!was.is_object() || !is.is_object()) return "the level's catalogue record changed";
    for (const auto& [key, value] : was.items())
        if (!is.contains(key)) return "\"" + key + "\" was " + value.dump() + " and is now unset";
        else if (is.at(key) != value) return "\"" + key + "\" was " + value.dump() + " and is now " + is.at(key).dump();
    for (const auto& [key, value] : is.items())
        if (!was.contains(key)) return "\"" + key + "\" was unset and is now " + value.dump();
    return "";
}

}  // namespace skarvel
