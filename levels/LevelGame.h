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

// Reads a catalogue file (an object with a "levels" list); errors name the file, the entry and
// the field. Names must be a floor letter A-J followed by a number, and unique.
bool LoadCatalogue(const std::string& path, std::vector<LevelPtr>& out, std::string& error);

}  // namespace skarvel
