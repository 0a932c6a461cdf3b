/*
 * Reacts to trigger contacts with life and fruit objects, and keeps the list the destroy button
 * works from. OnTriggerStay adds a fruit and raises its AjouterAuCercle flag, OnTriggerExit only
 * lowers the flag, and LateUpdate later removes the entry and sets the button's visibility. The
 * list can therefore briefly hold a fruit that has already left.
 */
#include "player/ColliderPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/GestionGame.h"
#include "player/AnimeAfterGet.h"
#include "player/ButtonEvent.h"
#include "player/GestionneurOnePlayer.h"
#include "services/GestionSon.h"

#include "items/Fruit.h"
#include "items/GestionneurBonus.h"
#include "multiplayer/GestionneurMultiplayer.h"

namespace skarvel {

ColliderPlayer::ColliderPlayer() { OfferCall("DestroyFruit", &ColliderPlayer::DestroyFruit); }

// localOwner counts only in a race; with no game state found, the character acts as in single
// player.
bool ColliderPlayer::Acts() const {
    if (!gestion || !gestion->Multijoueur) return true;
    return localOwner;
}

void ColliderPlayer::FindCollaborators() {
    if (!gestion)
        gestion.Reset(GestionGame::Instance(world()));
    if (!gestionBonus) gestionBonus.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    if (!soundManager) soundManager.Reset(world().FindObjectOfType<GestionSon>(true));
    if (!BtnDestructFruit)
        if (auto* buttons = world().FindObjectOfType<ButtonEvent>(true)) BtnDestructFruit = buttons->BtnDestroy;
}

void ColliderPlayer::Start() {
    GO.clear();
    FindCollaborators();
}

void ColliderPlayer::OnTriggerEnter(sk::Collider& other) {
    sk::GameObject& go = other.gameObject();
    if (!go.CompareTag("Vie") || !Acts()) return;
    // The sound manager may not have existed yet at Start, so a missing one is looked up again.
    if (!soundManager) FindCollaborators();
    if (soundManager) soundManager->PlayGetLife();
    if (auto* fx = go.GetComponent<AnimeAfterGet>()) fx->BalanceEffet = true;
    if (gestion && gestion->Multijoueur) {
        if (auto* multi = world().FindObjectOfType<GestionneurMultiplayer>(true))
            [](auto* m) {
                if constexpr (requires { m->SetVie(1); }) m->SetVie(1);
            }(multi);
        return;   // the pickup removes itself for every racer
    }
    if (auto* manager = world().FindObjectOfType<GestionneurOnePlayer>(true)) manager->Vie = manager->Vie + 1;
    world().Destroy(&go);
}

void ColliderPlayer::OnTriggerStay(sk::Collider& other) {
    if (!Acts() || !other.gameObject().CompareTag("Fruit")) return;
    Fruit* fruit = other.gameObject().GetComponent<Fruit>();
    // Stay fires repeatedly while the contact lasts; the flag keeps a fruit already listed from
    // being added each time.
    if (!fruit || fruit->AjouterAuCercle) return;
    GO.emplace_back(fruit);
    fruit->AjouterAuCercle = true;
}

void ColliderPlayer::OnTriggerExit(sk::Collider& other) {
    if (!Acts() || !other.gameObject().CompareTag("Fruit")) return;
    if (Fruit* fruit = other.gameObject().GetComponent<Fruit>(); fruit && fruit->AjouterAuCercle)
        fruit->AjouterAuCercle = false;
}

void ColliderPlayer::LateUpdate() {
    if (!BtnDestructFruit || !Acts()) return;
    // Set before the list is pruned, so when the last fruit is dropped in this frame, the button
    // hides in the next.
    BtnDestructFruit->SetActive(!GO.empty());
    // An entry that left or went is dropped; the one that slides into its place waits a frame.
    for (size_t i = 0; i < GO.size(); ++i)
        if (!GO[i] || !GO[i]->AjouterAuCercle) GO.erase(GO.begin() + static_cast<std::ptrdiff_t>(i));
}

void ColliderPlayer::DestroyFruit() {
    if (GO.empty()) return;
    FindCollaborators();
    if (soundManager) soundManager->PlayDestructionFruit();
    for (auto& f : GO)
        [](auto* fruit) {
            // A fruit that left since the last LateUpdate is still listed, and its lowered flag
            // spares it. The loop erases nothing; LateUpdate drops the references that have gone.
            if constexpr (requires { fruit->AutoDestruction(true); })
                if (fruit && fruit->AjouterAuCercle) fruit->AutoDestruction(true);
        }(f.get());
}

}  // namespace skarvel
