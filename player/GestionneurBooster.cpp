/*
 * Keeps the booster counters on screen in step with the stock held by the game state, and prepares
 * the bonus manager and the challenge cards as a level opens. Starting stores and links the bonus
 * manager, then begins the card sequence; AfficheBooster refreshes the counters and, outside a
 * race, starts cubes and time pickups on that stored manager. Magnet, finder and turbo stock is
 * not kept here: a change goes to GestionneurGame and the text is then read back from it.
 */
#include "player/GestionneurBooster.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "player/AnimationIcon.h"
#include "player/ButtonEvent.h"
#include "player/GestionneurOnePlayer.h"
#include "player/MessageDefis.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

#include "items/GestionneurBonus.h"
#include "multiplayer/GestionneurMultiplayer.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::Text>& t, int n) {
    if (t) t->text = std::to_string(n);
}

// Stream formatting drops trailing zeros, so 90.0f gives "90" and 12.5f gives "12.5", where
// std::to_string would give "90.000000".
std::string Plain(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

GestionneurBooster::GestionneurBooster() {
    OfferCall("AfficheBooster", &GestionneurBooster::AfficheBooster);
    OfferCall("ActualiseTurbo", &GestionneurBooster::ActualiseTurbo);
}

// Fills only the links that are still null, so it can be called at the head of several methods
// without replacing a link already set.
void GestionneurBooster::FindCollaborators() {
    if (!GestionneurGame)
        GestionneurGame.Reset(GestionGame::Instance(world()));
    if (!GestionOne) GestionOne.Reset(world().FindObjectOfType<GestionneurOnePlayer>(true));
    if (!GestionMulti) GestionMulti.Reset(world().FindObjectOfType<GestionneurMultiplayer>(true));
    if (!GestionCamera) GestionCamera.Reset(world().FindObjectOfType<::skarvel::GestionCamera>(true));
    if (!sonManager) sonManager.Reset(world().FindObjectOfType<GestionSon>(true));
    if (!GestionBtn) GestionBtn.Reset(world().FindObjectOfType<ButtonEvent>(true));
    if (!AnimIcon) AnimIcon.Reset(world().FindObjectOfType<AnimationIcon>(true));
}

void GestionneurBooster::Awake() {
    GestionneurGame.Reset(GestionGame::Instance(world()));
}

bool GestionneurBooster::IsMultiplayer() const { return GestionneurGame && GestionneurGame->Multijoueur; }

// --- stock changes: the game state counts (never below 0) and saves; the counter follows

void GestionneurBooster::RemoveMagnet(int count) {
    if (!GestionneurGame) return;
    // Spending is a grant with the sign turned, so count is passed as a positive number. The text
    // is read back afterwards and shows the stock the game state settled on, not a sum made here.
    GestionneurGame->ActualiseMagnet(-count);
    Show(TxtManget, GestionneurGame->Magnet);
}

void GestionneurBooster::AddMagnet(int count) {
    if (!GestionneurGame) return;
    GestionneurGame->ActualiseMagnet(count);
    Show(TxtManget, GestionneurGame->Magnet);
}

void GestionneurBooster::RemoveFind(int count) {
    if (!GestionneurGame) return;
    GestionneurGame->ActualiseFind(-count);
    Show(TxtFind, GestionneurGame->Finder);
}

void GestionneurBooster::AddFind(int count) {
    if (!GestionneurGame) return;
    GestionneurGame->ActualiseFind(count);
    Show(TxtFind, GestionneurGame->Finder);
}

void GestionneurBooster::AddTurbo(int count) {
    if (!GestionneurGame) return;
    GestionneurGame->ActualiseTurbo(count);
    Show(TxtTurbo, GestionneurGame->Turbo);
}

void GestionneurBooster::ActualiseTurbo() {
    FindCollaborators();
    if (!GestionneurGame) return;
    GestionneurGame->ActualiseTurbo(-1);
    Show(TxtTurbo, GestionneurGame->Turbo);
    if (AnimIcon) AnimIcon->AnimeTurbo();
}

void GestionneurBooster::AddLife(int count) {
    // A cube's life is a life in the level being played, shown on the lives counter; a race
    // keeps its lives in the race manager, so nothing happens here then.
    FindCollaborators();
    if (IsMultiplayer() || !GestionOne) return;
    // Vie is a property: reading it gives the current lives, and assigning runs
    // GestionneurOnePlayer::SetVie, which also updates the lives text.
    GestionOne->Vie = GestionOne->Vie + count;
}

void GestionneurBooster::AfficheBooster() {
    FindCollaborators();
    if (!GestionneurGame) return;
    Show(TxtCristalDeVie, GestionneurGame->CristalDeVie);
    Show(TxtManget, GestionneurGame->Magnet);
    Show(TxtTurbo, GestionneurGame->Turbo);
    Show(TxtFind, GestionneurGame->Finder);
    Show(TxtNbEssai, GestionneurGame->nb_essai);
    // GestionBonus is set by Starting, so a call made before that refreshes the counters and
    // starts nothing.
    if (!IsMultiplayer() && GestionBonus)
        [&](auto* bonus) {
            // The lambda is generic so that the requires test depends on the type: if the bonus
            // manager has no such method, the branch is dropped instead of failing to compile.
            if constexpr (requires { bonus->BalanceCube(); })
                if (GestionneurGame->stageCubeMagic) bonus->BalanceCube();
            if constexpr (requires { bonus->BalanceTime(); })
                if (GestionneurGame->Actuel_Level && GestionneurGame->Actuel_Level->SpawnTime) bonus->BalanceTime();
        }(GestionBonus.get());
}

void GestionneurBooster::Starting(GestionneurBonus* gestionBonus) {
    // The links are looked up first because they are copied into the bonus manager below, and its
    // Lancement is called only once those copies are in place.
    FindCollaborators();
    GestionBonus.Reset(gestionBonus);
    if (gestionBonus)
        [&](auto* bonus) {
            if constexpr (requires { bonus->GestionMulti = GestionMulti; }) bonus->GestionMulti = GestionMulti;
            if constexpr (requires { bonus->GestionOnePlayer = GestionOne; }) bonus->GestionOnePlayer = GestionOne;
            if constexpr (requires { bonus->gestionneur = GestionneurGame; }) bonus->gestionneur = GestionneurGame;
            if constexpr (requires { bonus->GestionCamera = GestionCamera; }) bonus->GestionCamera = GestionCamera;
            [&](auto* multi) {
                if constexpr (requires { multi->GestionBonus.Reset(bonus); })
                    if (IsMultiplayer() && multi) multi->GestionBonus.Reset(bonus);
            }(GestionMulti.get());
            if constexpr (requires { bonus->Lancement(); }) bonus->Lancement();
        }(gestionBonus);
    if (IsMultiplayer() && GO_NbEssai) GO_NbEssai->SetActive(false);
    if (CubeMagicGO) CubeMagicGO->SetActive(GestionneurGame && GestionneurGame->stageCubeMagic && !IsMultiplayer());
    StartCoroutine(MessagesDefis());
}

// A null text leaves the card's own wording, as for the flag card. The result is null when there
// is no prefab or nothing was created.
sk::GameObject* GestionneurBooster::SpawnCard(const sk::PictureRef& picture, const std::string* text) {
    if (!MessageDefisPrefab) return nullptr;
    sk::Transform* parent = positionMessageDefis ? &positionMessageDefis->transform : nullptr;
    sk::GameObject* card = world().Instantiate(MessageDefisPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    if (!card) return nullptr;
    if (auto* m = card->GetComponent<MessageDefis>()) {
        if (m->imageMessageDefis) m->imageMessageDefis->sprite = picture;
        if (text && m->txtMessageDefis) m->txtMessageDefis->text = *text;
    }
    return card;
}

// Each card is followed by a two-second wait: a level with a flag goal, stars and a clock shows
// its cards at about 0, 2 and 4 seconds. The level is held in a local, so the sequence keeps
// describing the same one across the waits.
sk::Sequence GestionneurBooster::MessagesDefis() {
    LevelPtr level = GestionneurGame ? GestionneurGame->Actuel_Level : nullptr;
    if (!level) co_return;
    if (level->HasFlagGoal()) {
        SpawnCard(spPA, nullptr);
        co_await sk::WaitForSeconds{2.0f};
    }
    if (level->StarsLvl) {
        const std::string t = std::to_string(level->_NbStars);
        SpawnCard(spStars, &t);
        co_await sk::WaitForSeconds{2.0f};
    }
    if (level->Panier && level->Banane) {
        const std::string t = std::to_string(level->Nb_Banane);
        SpawnCard(spBanane, &t);
        co_await sk::WaitForSeconds{2.0f};
    }
    if (level->Panier && level->Pomme) {
        const std::string t = std::to_string(level->Nb_Pomme);
        SpawnCard(spPomme, &t);
        co_await sk::WaitForSeconds{2.0f};
    }
    if (level->ChronoLvl) {
        const std::string t = Plain(level->decompte);
        SpawnCard(spChrono, &t);
        co_await sk::WaitForSeconds{2.0f};
    }
}

void GestionneurBooster::LateUpdate() {
    // GestionneurOnePlayer::Lancement hands over player; the cube counter is left alone until a
    // character is set.
    if (player && GestionneurGame && GestionneurGame->stageCubeMagic) Show(TxtNbCubeMagic, nombreCubeMagic);
}

}  // namespace skarvel
