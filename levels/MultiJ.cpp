/*
 * Turns a pair of toggles into the game's Multijoueur flag. Switching one toggle off selects the
 * other mode, so the flag follows either control.
 */
#include "levels/MultiJ.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Toggle.h"
#include "game/GestionGame.h"

namespace skarvel {

MultiJ::MultiJ() {
    OfferCall("Multi", &MultiJ::Multi);
    OfferCall("Solo", &MultiJ::Solo);
}

void MultiJ::Awake() {
    if (sk::GameObject* info = world().Find("PanelInfoGame")) {
        GestionGame* g = GestionGame::Instance();
        info->SetActive(g && g->Multijoueur);
    }
}

void MultiJ::Start() {
    // A toggle already assigned is kept; the lookup by name only fills a gap.
    if (!solo)
        if (sk::GameObject* o = world().Find("TogSolo")) solo.Reset(o->GetComponent<sk::Toggle>());
    if (!multi)
        if (sk::GameObject* o = world().Find("TogMulti")) multi.Reset(o->GetComponent<sk::Toggle>());
}

void MultiJ::SetMultijoueur(bool on) {
    if (sk::GameObject* o = world().Find("Gestionneur"))
        if (auto* g = o->GetComponent<GestionGame>()) g->Multijoueur = on;
}

// With multi switched off, solo is ticked and the flag becomes false. Toggles are set without
// notification, otherwise Multi and Solo could trigger each other.
void MultiJ::Multi() {
    if (multi && multi->isOn()) {
        SetMultijoueur(true);
        multi->SetIsOnWithoutNotify(true);
    } else {
        if (solo) solo->SetIsOnWithoutNotify(true);
        SetMultijoueur(false);
    }
}

void MultiJ::Solo() {
    if (solo && solo->isOn()) {
        SetMultijoueur(false);
        solo->SetIsOnWithoutNotify(true);
    } else {
        if (multi) multi->SetIsOnWithoutNotify(true);
        SetMultijoueur(true);
    }
}

}  // namespace skarvel
