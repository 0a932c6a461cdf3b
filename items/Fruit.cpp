/*
 * Manages a fruit from its release until it is taken, smashed or timed out. Awake starts the
 * lifetime coroutine, while the trigger handles contact: in single player the fruit counts itself
 * through TakeSinglePlayer, and in a race it asks the master client to remove it. `disponible`
 * links these paths, since it decides whether contact counts and whether OnDestroy shows a burst.
 */
#include "items/Fruit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GestionGame.h"
#include "items/GestionneurBonus.h"
#include "player/GestionneurOnePlayer.h"
#include "services/GestionSon.h"
#include "services/network/NetworkService.h"

namespace skarvel {

Fruit::Fruit() { OfferCall("LanceDestrct", &Fruit::LanceDestrct); }

void Fruit::Awake() {
    // The name prefix is what TakeSinglePlayer compares, so an object called "Banane" is counted
    // as "Ban", and renaming the object can stop it from counting.
    nomDuFruit = name().substr(0, 3);
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    if (!soundManager) soundManager.Reset(world().FindObjectOfType<GestionSon>(true));
    disponible = true;
    if (!colid) colid.Reset(GetComponent<sk::Collider>());
    StartCoroutine(DestructionAfterTime());
}

bool Fruit::IsMultiplayer() const {
    // Prefers the game object reached through the bonus manager and falls back to the global
    // instance; with neither, the fruit behaves as in single player.
    const GestionGame* g = gestion && gestion->gestionneur ? gestion->gestionneur.get() : GestionGame::Instance();
    return g && g->Multijoueur;
}

void Fruit::Hide() {
    for (auto* mesh : GetComponentsInChildren<sk::MeshRenderer>(true)) mesh->SetEnabled(false);
    if (colid) colid->SetEnabled(false);
}

sk::Sequence Fruit::DestructionAfterTime() {
    // `time` is this class's own field of whole seconds, not the engine clock that other
    // components reach with time().
    co_await sk::WaitForSeconds{static_cast<float>(time)};
    Hide();
    // Hidden and without its collider, the fruit lingers before removal: with `time` 10 and a
    // basket delay of 5, it vanishes at 10 s and is removed at 17 s.
    co_await sk::WaitForSeconds{static_cast<float>((gestion ? gestion->timeRespawnPanier : 0) + 2)};
    AutoDestruction(false);
}

void Fruit::OnTriggerEnter(sk::Collider& other) {
    sk::GameObject& body = other.gameObject();
    if (body.CompareTag("Ocean")) {
        world().Destroy(&gameObject());
        return;
    }
    // The destroying() test ignores contacts that arrive after removal has already been requested.
    if (!body.CompareTag("Player") || gameObject().destroying()) return;
    if (!IsMultiplayer()) {
        if (disponible) TakeSinglePlayer();
        return;
    }
    // Race: the local character counted it (and cleared `disponible`); the master client removes it.
    if (disponible) return;
    auto* net = world().Get<sk::net::NetworkService>();
    if (net && viewId) net->RemoteCall(viewId, "LanceDestrct", sk::net::RpcTarget::MasterClient);
}

void Fruit::TakeSinglePlayer() {
    GestionneurOnePlayer* one = gestion ? gestion->GestionOnePlayer.get() : nullptr;
    if (!one) one = world().FindObjectOfType<GestionneurOnePlayer>(true);
    const GestionGame* g = gestion && gestion->gestionneur ? gestion->gestionneur.get() : GestionGame::Instance();
    if (!one || !g || !g->Actuel_Level) return;
    const ParametreLevels& level = *g->Actuel_Level;
    // With Nb_Banane at 5, the fifth banana raises the count from 4 to 5 and a sixth is left in
    // place, still available.
    if (nomDuFruit == "Ban" && one->nombre_Banane < level.Nb_Banane) {
        one->nombre_Banane += 1;
    } else if (nomDuFruit == "Pom" && one->nombre_Pomme < level.Nb_Pomme) {
        one->nombre_Pomme += 1;
    } else {
        return;   // the level has all of this fruit it asks for: leave it for later
    }
    // Must come before AutoDestruction: with the flag cleared, OnDestroy adds the destruction
    // burst to the pickup effect.
    disponible = false;
    AutoDestruction(false);
}

void Fruit::AutoDestruction(bool DetruitParplayer) {
    Hide();
    const glm::vec3 at = transform().position();
    if (DetruitParplayer) {
        if (DestructionEffet) world().Instantiate(DestructionEffet, at, glm::quat(1, 0, 0, 0));
        // Setting this back to true makes OnDestroy return early, so the burst created just above
        // isn't shown twice.
        disponible = true;
        AjouterAuCercle = false;
        if (soundManager) soundManager->PlayDestructionFruit();
    } else {
        if (GetEffet) world().Instantiate(GetEffet, at, glm::quat(1, 0, 0, 0));
        AjouterAuCercle = false;
    }
    // A race removes the fruit through its network id rather than destroying the local object
    // directly.
    if (IsMultiplayer()) {
        auto* net = world().Get<sk::net::NetworkService>();
        if (net && viewId) net->Destroy(viewId);
        return;
    }
    world().Destroy(&gameObject());
}

void Fruit::LanceDestrct() {
    auto* net = world().Get<sk::net::NetworkService>();
    // Several racers may ask; once the fruit is gone the later requests do nothing.
    if (!net || !net->IsMasterClient() || !viewId || !net->FindObject(viewId)) return;
    net->Destroy(viewId);
}

void Fruit::OnDestroy() {
    // A fruit that timed out or fell in the ocean untaken still has `disponible` set, so it goes
    // without this burst.
    if (disponible || !DestructionEffet) return;
    // When the whole floor goes (the level ends) there is nobody to see the burst.
    if (!gestion || gestion->gameObject().destroying()) return;
    world().Instantiate(DestructionEffet, transform().position(), glm::quat(1, 0, 0, 0));
}

}  // namespace skarvel
