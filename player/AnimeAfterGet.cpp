#include "player/AnimeAfterGet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/GestionGame.h"

namespace skarvel {

AnimeAfterGet::AnimeAfterGet() {}

void AnimeAfterGet::Awake() {
    GestionGame* g = GestionGame::Instance(world());
    multi = g && g->Multijoueur;
}

void AnimeAfterGet::OnDestroy() {
    if (BalanceEffet && ParticleAnime) world().Instantiate(ParticleAnime, transform().position(), glm::quat(1, 0, 0, 0));
}

void AnimeAfterGet::OnTriggerEnter(sk::Collider& other) {
    // In a race the pickup goes for everyone as soon as one racer touches it.
    if (multi && CompareTag("Vie") && other.gameObject().CompareTag("Player")) world().Destroy(&gameObject());
}

}  // namespace skarvel
