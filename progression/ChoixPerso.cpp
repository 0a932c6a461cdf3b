/*
 * Runs the carousel as an index into ListePersonnages. next and back hide the character at the old
 * index, move the index and activate the new one, while Update sets the padlock and play button
 * each frame from the shown character's Disponible flag. Jouer passes the character's own index,
 * not its list position, to the game state and the settings store, then leaves through Retour.
 */
#include "progression/ChoixPerso.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/GestionGame.h"
#include "progression/PersonnageBloqueDebloquer.h"

namespace skarvel {

ChoixPerso::ChoixPerso() {
    OfferCall("next", &ChoixPerso::next);
    OfferCall("back", &ChoixPerso::back);
    OfferCall("Jouer", &ChoixPerso::Jouer);
    OfferCall("Retour", &ChoixPerso::Retour);
}

void ChoixPerso::Start() {
    if (ElementDecort) world().Instantiate(ElementDecort);
    // An index outside the list falls back to the first entry. With an empty list it stays 0 and
    // the range checks keep it from being used.
    if (index < 0 || index >= Count()) index = 0;
    if (Count() > 0 && ListePersonnages[index]) ListePersonnages[index]->SetActive(true);
}

void ChoixPerso::Update() {
    if (index < 0 || index >= Count() || !ListePersonnages[index]) return;
    auto* perso = ListePersonnages[index]->GetComponent<PersonnageBloqueDebloquer>();
    // A character without the component counts as locked.
    const bool dispo = perso && perso->Disponible;
    if (Cadenat) Cadenat->SetActive(!dispo);
    if (BtnPlay) BtnPlay->SetActive(dispo);
}

void ChoixPerso::Hide(int i) {
    if (i >= 0 && i < Count() && ListePersonnages[i]) ListePersonnages[i]->SetActive(false);
}

void ChoixPerso::ShowCurrent() {
    if (index < 0 || index >= Count() || !ListePersonnages[index]) return;
    ListePersonnages[index]->SetActive(true);
    if (auto* perso = ListePersonnages[index]->GetComponent<PersonnageBloqueDebloquer>()) perso->InfoPerso();
}

void ChoixPerso::next() {
    if (Count() == 0) return;
    Hide(index);
    // With 7 entries, 2 goes to 3 and 6 wraps to 0.
    index = index >= Count() - 1 ? 0 : index + 1;
    ShowCurrent();
}

void ChoixPerso::back() {
    if (Count() == 0) return;
    Hide(index);
    // With 7 entries, 0 wraps to 6.
    index = index > 0 ? index - 1 : Count() - 1;
    ShowCurrent();
}

void ChoixPerso::Jouer() {
    if (index < 0 || index >= Count() || !ListePersonnages[index]) return;
    auto* perso = ListePersonnages[index]->GetComponent<PersonnageBloqueDebloquer>();
    // Tested again here because Jouer can be called by name, whatever state the play button is in.
    if (!perso || !perso->Disponible) return;
    if (GestionGame* g = world().FindObjectOfType<GestionGame>(true)) g->Index_joueur = perso->index;
    if (auto* store = world().Get<sk::SettingsStore>()) {
        store->SetInt("Personnage", perso->index);
        store->Save();
    }
    Retour();
}

void ChoixPerso::Retour() { world().scenes().LoadScene("Menu", sk::LoadSceneMode::Single); }

}  // namespace skarvel
