/*
 * Settles a finished race and fills its result banner, all within Start. It finds the game state,
 * leaves early with the banner hidden when there is no race, then takes either the losing path,
 * which removes one key, or the paid path, which adds KeysWin. Both paths set settled_, and
 * GotoMenu later returns to the menu through the same game state.
 */
#include "multiplayer/FinishLevelMulti.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "multiplayer/ProfilePhoto.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

FinishLevelMulti::FinishLevelMulti() { OfferCall("GotoMenu", &FinishLevelMulti::GotoMenu); }

// Keeps a reference set by the scene, then tries the shared instance, then searches the world. The
// result can still be null, so callers test it.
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
    // Fills the bar without notifying its listeners, then hides the loading canvas that StopGame
    // showed when the race ended.
    if (g->ProgresseBar) g->ProgresseBar->SetValueWithoutNotify(g->ProgresseBar->maxValue);
    if (g->CanvasLoadBar) g->CanvasLoadBar->SetActive(false);
    abandonner = g->Abandonner;

    // An empty name means there is no picture, and its canvas is hidden below; a name without a
    // PhotoP image changes nothing.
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
        // The key goes before the text is completed, so the total printed below is read after the
        // removal.
        g->RemoveKeys(1);
        settled_ = true;
        if (TxtInfoGagner) TxtInfoGagner->text += "you have now " + std::to_string(g->Keys) + " Keys.";
        return;
    }
    if (TxtInfoGagner) {
        TxtInfoGagner->color = sk::Color::Green();
        TxtInfoGagner->text = "You finish in " + std::to_string(g->positionFinishMulti) + " first place ! You win " +
                              std::to_string(g->KeysWin) + " Keys.";
    }
    if (Background) Background->color = greenColor;
    Show(particle, true);
    if (TxtKeys) TxtKeys->text = "+" + std::to_string(g->KeysWin);
    // The amount shown above and the amount paid both come from KeysWin, so nothing may change it
    // between them.
    g->AddKeys(g->KeysWin);
    settled_ = true;
}

void FinishLevelMulti::GotoMenu() {
    if (GestionGame* g = Game()) g->LoadMenu(false, true);
}

}  // namespace skarvel
