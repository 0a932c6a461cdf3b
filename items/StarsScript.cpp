/*
 * Reacts to a "Player" body entering the star's trigger, by one of two paths chosen from the race
 * flag that Awake copies. In single player the star is counted, its effects appear and the object
 * is destroyed on the spot. In a race the touch shows the effects, hides the mesh and sends
 * DestructionByMaster to the master client, which removes the network object.
 */
#include "items/StarsScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GestionGame.h"
#include "player/GestionneurOnePlayer.h"
#include "services/network/NetworkService.h"

#include "multiplayer/PersonnageMultiplayer.h"

namespace skarvel {

namespace {
// A racer that has collected all it needs leaves stars to the others.
bool FinishedCollecting(sk::GameObject& body) {
    if (auto* racer = body.GetComponent<PersonnageMultiplayer>())
        return [](auto* r) {
            // The test sits in a generic lambda so that the field access is dropped at compile
            // time when the racer type has no such field; the answer is then false.
            if constexpr (requires { r->finisDeRecolter; }) return static_cast<bool>(r->finisDeRecolter);
            return false;
        }(racer);
    (void)body;
    return false;
}
}  // namespace

StarsScript::StarsScript() { OfferCall("DestructionByMaster", &StarsScript::DestructionByMaster); }

void StarsScript::Awake() {
    gestion.Reset(GestionGame::Instance(world()));
    piece_valable = true;
    multi = gestion && gestion->Multijoueur;
}

void StarsScript::SpawnEffects() {
    const glm::vec3 at = transform().position();
    if (!AnimationStars.empty()) {
        const auto& pick = AnimationStars[random().Range(0, static_cast<int>(AnimationStars.size()))];
        if (pick) world().Instantiate(pick, at, glm::quat(1, 0, 0, 0));
    }
    if (PopUPImage)
        world().Instantiate(PopUPImage, at, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
}

void StarsScript::OnTriggerEnter(sk::Collider& other) {
    sk::GameObject& body = other.gameObject();
    // The destroying test keeps a star that is already on its way out from being counted again by
    // another contact.
    if (!body.CompareTag("Player") || !enabled() || gameObject().destroying()) return;
    if (!multi) {
        if (auto* one = world().FindObjectOfType<GestionneurOnePlayer>(true)) one->UpNombreStarsRecolter(false);
        SpawnEffects();
        world().Destroy(&gameObject());
        return;
    }
    if (FinishedCollecting(body)) return;
    SpawnEffects();
    // Only the mesh goes here, because the object itself has to wait for the master client's
    // removal.
    if (auto* mesh = GetComponent<sk::MeshRenderer>()) mesh->SetEnabled(false);
    auto* net = world().Get<sk::net::NetworkService>();
    if (net && viewId) net->RemoteCall(viewId, "DestructionByMaster", sk::net::RpcTarget::MasterClient);
}

void StarsScript::DestructionByMaster() {
    // The lookup by viewId below is what makes a repeated request harmless.
    auto* net = world().Get<sk::net::NetworkService>();
    // Several racers may ask for the same star; once it is gone the later requests do nothing.
    if (!net || !net->IsMasterClient() || !viewId || !net->FindObject(viewId)) return;
    net->Destroy(viewId);
}

}  // namespace skarvel
