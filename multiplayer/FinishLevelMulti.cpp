/*
 * Shows a racer's result at the end of a multiplayer race and settles the keys it won or lost.
 * Start does all of this in one pass: it resets the player's ready flags in the room, then takes
 * either the abandoned branch, which removes a key, or the placed branch, which pays KeysWin. The
 * screen then waits for one of its two calls, RaceAgain back to the room or GotoMenu. The outcome
 * itself is read from GestionGame, which must hold it before Start runs.
 */
#include "multiplayer/FinishLevelMulti.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "multiplayer/ProfilePhoto.h"
#include "multiplayer/RaceStandings.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

FinishLevelMulti::FinishLevelMulti() {
    OfferCall("GotoMenu", &FinishLevelMulti::GotoMenu);
    OfferCall("RaceAgain", &FinishLevelMulti::RaceAgain);
}

// Looks the game object up once and keeps it: the shared instance first, then a search of the
// world if there is none. It can still return null, so callers test it.
GestionGame* FinishLevelMulti::Game() {
    if (!gestionneur) gestionneur.Reset(GestionGame::Instance());
    if (!gestionneur) gestionneur.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestionneur.get();
}

void FinishLevelMulti::Start() {
    GestionGame* g = Game();
    if (!g || !g->Multijoueur) {
        // The single-player result never settles keys.
        Show(CanvasGagner, false);
        return;
    }
    Show(CanvasGagner, true);
    auto* net = world().Get<sk::net::NetworkService>();
    const bool inRoom = net && net->InRoom();
    Show(BtnRaceAgain, inRoom);
    // This race is over for the player: the next one waits for it to come back and say ready.
    if (inRoom) net->SetLocalPlayerProperties({{"IsPlayerReady", false}, {"PlayerLoadedLevel", false}});
    // Fills the bar without notifying, so that listeners to its value do not react to a change
    // made only for display.
    if (g->ProgresseBar) g->ProgresseBar->SetValueWithoutNotify(g->ProgresseBar->maxValue);
    if (g->CanvasLoadBar) g->CanvasLoadBar->SetActive(false);
    abandonner = g->Abandonner;

    const std::string photo = ProfilePhoto::Load(world(), 128);
    if (!photo.empty() && PhotoP) PhotoP->sprite.name = photo;
    else if (photo.empty()) Show(CanvasPhoto, false);

    if (abandonner) {
        Show(particle, false);
        if (TxtInfoGagner) {
            TxtInfoGagner->text = "You lose ! ";
            TxtInfoGagner->color = sk::Color::Red();
        }
        if (TxtKeys) TxtKeys->text = "+0";
        if (Background) Background->color = redColor;
        // The key is taken before the text below is completed, because that line reads the count
        // left in Keys.
        g->RemoveKeys(1);
        settled_ = true;
        if (TxtInfoGagner) TxtInfoGagner->text += "you have now " + std::to_string(g->Keys) + " Keys.";
        return;
    }
    // Every racer still in is paid; only the first reads the winner's words in green.
    const bool first = g->positionFinishMulti <= 1;
    if (TxtInfoGagner) {
        TxtInfoGagner->color = first ? sk::Color::Green() : OwnColor();
        TxtInfoGagner->text = RaceStandings::ResultLine(g->positionFinishMulti, g->KeysWin);
    }
    if (Background) Background->color = first ? greenColor : placedColor;
    Show(particle, first);
    if (TxtKeys) TxtKeys->text = "+" + std::to_string(g->KeysWin);
    // Keys are paid from Start, which runs once per component, so hiding and showing the result
    // again does not pay twice.
    g->AddKeys(g->KeysWin);
    settled_ = true;
}

sk::Color FinishLevelMulti::OwnColor() const {
    const RaceStandings* s = RaceStandings::Of(world());
    auto* net = world().Get<sk::net::NetworkService>();
    // With no standings, no network service or no row for this player, the colour falls back to
    // that of seat 0.
    const RacerStanding* me = s && net ? s->Find(net->LocalPlayer().actorNumber) : nullptr;
    return RaceStandings::RacerColor(me ? me->seat : 0);
}

void FinishLevelMulti::RaceAgain() {
    auto* net = world().Get<sk::net::NetworkService>();
    GestionGame* g = Game();
    // The room may have been left while the result was up; the button is then hidden, and no scene
    // is loaded.
    if (!g || !net || !net->InRoom()) {
        Show(BtnRaceAgain, false);
        return;
    }
    // These flags live on GestionGame, not on this screen. Left set, Abandonner would send the
    // next result's Start down the losing branch.
    g->Abandonner = false;
    g->PlayerWinner = false;
    // The lobby opens on the room the player is still in.
    world().scenes().LoadScene("Room", sk::LoadSceneMode::Single);
}

void FinishLevelMulti::GotoMenu() {
    if (GestionGame* g = Game()) g->LoadMenu(false, true);
}

}  // namespace skarvel
