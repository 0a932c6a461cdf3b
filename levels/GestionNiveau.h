#pragma once
// The floor and level selection: works out which levels are unlocked at every menu refresh, shows
// one floor at a time as a strip of tiles (one per unlocked level of that floor), moves between
// floors with the arrows, and totals the stars of the tiles shown. A single copy survives scene
// loads; a second one destroys its object on creation. Unlocking is strictly sequential through the
// catalogue: positions 0..indexLevel are playable, indexLevel being the furthest level.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "levels/ParametreLevels.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;
class LevelGame;
class Menu;
class swipe;

class GestionNiveau : public sk::Component {
public:
    GestionNiveau();

    sk::Ref<sk::GameObject> GestionneurLevel;   // carries the catalogue LevelGame
    sk::Ref<GestionGame> gestionneur;
    sk::Ref<Menu> menu;                         // looked up again when missing
    int niveauDujoueur = 0;                     // copy of indexLevel
    std::string nomEtage;                       // letter of the floor shown
    std::string maxLevel;                       // name of the furthest unlocked level
    std::vector<sk::Ref<sk::GameObject>> indicateur;   // floor indicators, taken from the menu
    sk::Color clrActive{1.0f, 0.78f, 0.15f, 1.0f};
    sk::Color clrDesactive{1.0f, 1.0f, 1.0f, 1.0f};    // its alpha is rewritten as floors change
    sk::Ref<sk::GameObject> position;           // parent of the tiles, taken from the menu
    sk::TemplateRef PrefabLevel;                // the tile (carries Level)
    sk::Ref<swipe> effect;                      // looked up when missing
    int etoileCumuler = 0;                      // stars of the tiles now shown
    std::vector<LevelPtr> levelDeLEtage;        // levels of the furthest floor, catalogue order

    // The unlock computation and the choice of the floor to show (furthest level's floor).
    void Starting();
    // Tiles of the floor chosen by Starting.
    void SpawnLevel();
    // The strip's snapping 1 s from now, and the floor star total 0.5 s after that.
    void enablingEffect();
    // maxLevel = the name of the catalogue entry at indexLevel.
    void MiseAjourMaxLevel();
    // Floor arrows; a locked floor above or a move below "A" plays the denied cue.
    void GoUp();
    void GoDown();
    // Empties the strip and the star total.
    void ClearList();

    // True once per app run (this copy lives as long as the run): the first menu display.
    bool TakeFirstMenuOfRun() { return !std::exchange(menuShownThisRun_, true); }

    // The catalogue this selection reads (through GestionneurLevel, else the game state's).
    LevelGame* Catalogue() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void SetEtoileEtage();
    sk::Sequence EnablingEffect();
    void TakeFromMenu();
    Menu* FindMenu();
    swipe* FindSwipe();
    GestionGame* Game() const;
    // The letter on an indicator (its child text), or "".
    std::string IndicatorLetter(sk::GameObject* indicator) const;
    void SetIndicator(sk::GameObject* indicator, const sk::Color& c, int shine);   // shine: -1 keep, 0 off, 1 on
    bool IsActiveColor(sk::GameObject* indicator) const;
    std::vector<LevelPtr> FloorLevels(const std::string& letter) const;
    sk::GameObject* SpawnTile(const LevelPtr& entry, int indexOnFloor);
    void PlayDenied();

    bool menuShownThisRun_ = false;
    static GestionNiveau* instance;
    bool survivor_ = false;   // the copy that survives scene loads in its world
};

}  // namespace skarvel
