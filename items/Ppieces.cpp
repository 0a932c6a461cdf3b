#include "items/Ppieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GestionGame.h"
#include "items/MagnetEffect.h"
#include "player/AnimeAfterGet.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"

namespace skarvel {

void Ppieces::Start() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionneurBooster>(true));
    if (auto* after = GetComponent<AnimeAfterGet>()) particle = after->ParticleAnime;
    if (!mesh) mesh.Reset(GetComponentInChildren<sk::MeshRenderer>(true));
    if (!colid) colid.Reset(GetComponent<sk::Collider>());
    disponible = true;
    Waiting = false;
}

bool Ppieces::IsMultiplayer() const {
    const GestionGame* g = gestion && gestion->GestionneurGame ? gestion->GestionneurGame.get() : GestionGame::Instance();
    return g && g->Multijoueur;
}

void Ppieces::OnTriggerEnter(sk::Collider& other) {
    // Two of the character's volumes can reach the coin in one step; it goes only once.
    if (Waiting || gameObject().destroying()) return;
    sk::GameObject& body = other.gameObject();
    if (!IsMultiplayer()) {
        TakeSinglePlayer(other);
        return;
    }
    // Race: any racer's character, ours or a copy; the count is made by the local character.
    if (!body.CompareTag("Player")) return;
    if (MagnetEffect::IsPulling(body)) {
        Waiting = true;
        StartCoroutine(WaitBeforeDestroy());
        return;
    }
    if (mesh) mesh->SetEnabled(false);
    if (colid) colid->SetEnabled(false);
    if (particle) world().Instantiate(particle, transform().position(), glm::quat(1, 0, 0, 0));
    world().Destroy(&gameObject());
}

void Ppieces::TakeSinglePlayer(sk::Collider& other) {
    if (!disponible || !enabled()) return;
    sk::GameObject& body = other.gameObject();
    const bool byMagnet = colliderPlayer && colliderPlayer.get() == &other && MagnetEffect::IsPulling(body);
    // The body volume, not the capsule mover: the mover reaches further than the character looks.
    const bool byBody = body.CompareTag("Player") && dynamic_cast<sk::CapsuleCollider*>(&other) != nullptr;
    if (!byMagnet && !byBody) return;
    GestionneurOnePlayer* one = gestion ? gestion->GestionOne.get() : nullptr;
    if (!one) one = world().FindObjectOfType<GestionneurOnePlayer>(true);
    if (one) one->UpNombreStarsRecolter(true);
    if (particle) world().Instantiate(particle, transform().position(), glm::quat(1, 0, 0, 0));
    world().Destroy(&gameObject());
}

sk::Sequence Ppieces::WaitBeforeDestroy() {
    co_await sk::WaitForSeconds{0.25f};
    world().Destroy(&gameObject());
}

}  // namespace skarvel
