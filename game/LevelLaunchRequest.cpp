/*
 * Resolves a level name to a catalogue position, weighs it against the game state's progress and
 * attempts, and only then turns to the menu to find and press the tile. The checks before the
 * selection is opened only read state, so a refusal there changes nothing. Every refusal fills the
 * message, while a start leaves it untouched.
 */
#include "game/LevelLaunchRequest.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "levels/LevelGame.h"

#include "levels/GestionNiveau.h"
#include "levels/Level.h"
#include "levels/Menu.h"

namespace skarvel {

namespace {

// A tile already being destroyed is passed over even when its name matches, so the press cannot
// land on one that is going away.
Level* FindTile(sk::World& world, const std::string& name) {
    for (Level* tile : world.FindObjectsOfType<Level>())
        if (tile->NomLevel == name && !tile->gameObject().destroying()) return tile;
    return nullptr;
}

}  // namespace

LevelLaunchRequest::Outcome LevelLaunchRequest::Start(sk::World& world, std::string& message) const {
    GestionGame* game = GestionGame::Instance();
    if (!game) game = world.FindObjectOfType<GestionGame>(true);
    LevelGame* catalogue = game ? game->TousLesLevels.get() : nullptr;
    if (!catalogue) catalogue = world.FindObjectOfType<LevelGame>(true);
    if (!game || !catalogue) {
        message = "the menu has no game state or level catalogue, so no level can be started";
        return Outcome::NoMenu;
    }
    const int index = catalogue->IndexOf(level_);
    if (index < 0) {
        const auto& all = catalogue->TousLesLevels;
        message = "there is no level \"" + level_ + "\"";
        // The range stops at the entry before the last: with 12 entries it names positions 0 and
        // 10. The size test keeps the unsigned subtraction from wrapping on a shorter list.
        if (all.size() >= 2) message += " (levels run from " + all.front()->Level + " to " + all[all.size() - 2]->Level + ")";
        return Outcome::Unknown;
    }
    // Catalogue positions are compared, not names: with indexLevel 4, positions 0 to 4 pass and 5
    // is refused.
    if (index > game->indexLevel) {
        message = "level \"" + level_ + "\" is still locked";
        if (game->indexLevel >= 0 && game->indexLevel < static_cast<int>(catalogue->TousLesLevels.size()))
            message += " (the furthest unlocked level is " + catalogue->TousLesLevels[game->indexLevel]->Level + ")";
        return Outcome::Locked;
    }
    if (game->nb_essai <= 0) {
        message = "no attempts left to start level \"" + level_ + "\"; they refill over time";
        return Outcome::NoAttempts;
    }
    Menu* menu = world.FindObjectOfType<Menu>();
    if (!menu) {
        message = "the menu is not loaded, so level \"" + level_ + "\" has no tile to press";
        return Outcome::NoMenu;
    }
    menu->LoadOfflineMode();
    // The selection opens on the furthest floor; walk down the floors to the level's own.
    Level* tile = FindTile(world, level_);
    GestionNiveau* selection = world.FindObjectOfType<GestionNiveau>(true);
    for (int step = 0; !tile && selection && step < 10; ++step) {
        const std::string before = selection->nomEtage;
        selection->GoDown();
        // An unchanged floor name means there is no lower floor to reach, so the walk ends before
        // its ten steps.
        if (selection->nomEtage == before) break;
        tile = FindTile(world, level_);
    }
    if (!tile) {
        message = "the selection screen shows no tile for level \"" + level_ + "\"";
        return Outcome::NoMenu;
    }
    tile->LancerLevel();
    return Outcome::Started;
}

}  // namespace skarvel
