#pragma once
// The game's whole data as play puts it on stage, checked before it ships: "Menu" alone; every
// other scene over what survives from "Menu"; each floor of the catalogue inside "MainGame"; and
// every template on its own. `skarvel --check-assets` and its test run this.

#include <string>
#include <vector>

#include "engine/data/AssetCheck.h"

namespace sk {
class World;
}

namespace skarvel {

// The scene groups of play, the floors taken from the level catalogue.
std::vector<sk::SceneGroup> ShippedSceneGroups(const sk::AssetLibrary& assets, std::vector<std::string>& problems);

// Every problem of the shipped data in `world`'s asset folder (empty when there is none).
std::vector<std::string> CheckShippedAssets(sk::World& world);

}  // namespace skarvel
