#pragma once
// The level catalogue in unlock order, and the level currently selected in it. The game state
// and the selection screen keep a reference to it; it sits on the persistent "Gestionneur".
//
// In data the field "TousLesLevels" is either a list of level objects or the name of a catalogue
// file under the asset folder (e.g. "catalogue/levels.json", a JSON object { "levels": [...] }),
// read while the scene loads so a broken entry fails the load with file, level and field.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "levels/ParametreLevels.h"

namespace skarvel {

class LevelGame : public sk::Component {
public:
    std::vector<LevelPtr> TousLesLevels;
    LevelPtr LevelActuel;

    // LevelActuel = the first entry named `name`; unchanged when no entry has that name.
    void SetLevelActuel(const std::string& name);
    // LevelActuel = the entry at `pos` (ignored when `pos` is not a valid position).
    void SetLevelActuel(int pos);
    // If LevelActuel is found at a position p < pos, LevelActuel = the entry at p + 1.
    void NextLevel(int pos);

    // The entry named `name`, or null.
    LevelPtr Find(const std::string& name) const;
    // The position of `level` in the catalogue (by identity), or -1.
    int IndexOf(const ParametreLevels* level) const;
    int IndexOf(const std::string& name) const;
};

// Reads a list of level objects; errors name the entry and the field. Names must be a floor letter
// A-J followed by a number 1-10, unique, and the last entry must be marked isComingSoon.
bool ReadCatalogue(const sk::Json& j, std::vector<LevelPtr>& out, sk::LoadContext& ctx, std::string& error);
// Reads a catalogue file (an object with a "levels" list); errors also name the file. `world`
// resolves clip names (levels with their own music); without it they fail.
bool LoadCatalogue(const std::string& path, std::vector<LevelPtr>& out, std::string& error,
                   sk::World* world = nullptr);

// Registers LevelGame with the component registry.
void RegisterCatalogueComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
