#pragma once
// The in-level keeper of the consumable boosters: shows the stock of each, is the one road by
// which play spends or grants them (the game state counts and saves), links the floor's bonus
// manager to the level's managers, and plays the challenge cards at the start of a level.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/PictureRef.h"

namespace sk {
class Button;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurOnePlayer;
class GestionneurMultiplayer;
class GestionneurBonus;
class GestionCamera;
class GestionSon;
class ButtonEvent;
class AnimationIcon;

class GestionneurBooster : public sk::Component {
public:
    GestionneurBooster();

    sk::Ref<GestionGame> GestionneurGame;
    sk::Ref<GestionneurOnePlayer> GestionOne;
    sk::Ref<GestionneurMultiplayer> GestionMulti;
    sk::Ref<GestionneurBonus> GestionBonus;
    sk::Ref<::skarvel::GestionCamera> GestionCamera;
    sk::Ref<GestionSon> sonManager;
    sk::Ref<ButtonEvent> GestionBtn;
    sk::Ref<AnimationIcon> AnimIcon;
    sk::Ref<sk::GameObject> player;
    sk::TemplateRef timerGO;            // the time pickup, placed by the bonus manager
    int PourcentageRandomTimer = 0;
    int TimeDestroyTimer = 0;
    int TimeToSpawnTimer = 0;
    sk::Ref<sk::Text> TxtTurbo;
    sk::PictureRef SpriteTurbo;
    float TimeTurbo = 5.0f;             // seconds a turbo boost lasts
    sk::Ref<sk::Text> TxtCristalDeVie;
    sk::Ref<sk::Button> BtnContinue;
    sk::PictureRef SpriteLife;
    sk::Ref<sk::Text> TxtManget;
    sk::PictureRef SpriteMagnet;
    sk::Ref<sk::Text> TxtFind;
    sk::PictureRef SpriteFinder;
    sk::Ref<sk::GameObject> GO_NbEssai;
    sk::Ref<sk::Text> TxtNbEssai;
    sk::Ref<sk::GameObject> CubeMagicGO;
    sk::Ref<sk::Text> TxtNbCubeMagic;
    int nombreCubeMagic = 0;
    sk::TemplateRef MessageDefisPrefab;            // the challenge card
    sk::Ref<sk::GameObject> positionMessageDefis;  // where cards are placed
    sk::PictureRef spPA, spStars, spBanane, spPomme, spChrono;
    std::string lacOcean, laceLave, Lac;           // the lake's looks, applied by the bonus manager

    // Refreshes the counters and starts the level's magic cubes and time pickups.
    void AfficheBooster();
    void RemoveMagnet(int count);
    void AddMagnet(int count);
    void RemoveFind(int count);
    void AddFind(int count);
    void AddTurbo(int count);
    // One turbo spent by a boost.
    void ActualiseTurbo();
    // A life from a magic cube: one more life in the level being played.
    void AddLife(int count);
    // The floor's bonus manager reports in before its first frame.
    void Starting(GestionneurBonus* gestionBonus);

    void Awake() override;
    void LateUpdate() override;

    // The challenge cards as a sequence (started by Starting).
    sk::Sequence MessagesDefis();

private:
    bool IsMultiplayer() const;
    void FindCollaborators();
    sk::GameObject* SpawnCard(const sk::PictureRef& picture, const std::string* text);
};

}  // namespace skarvel
