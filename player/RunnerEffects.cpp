/*
 * Turns changes of state into single effects. LateUpdate compares the mover's grounding and the
 * win flags with what airTime_ and won_ kept from earlier frames, while the lake's trigger acts at
 * once; both go through Spawn, which ignores an unset template.
 */
#include "player/RunnerEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/EffectBudget.h"
#include "items/GestionneurBonus.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "player/PersonnageOnePlayer.h"

namespace skarvel {

bool RunnerEffects::Drawn() const { return sk::EffectsDrawn(world().Get<sk::EffectBudget>()); }

bool RunnerEffects::Won() const {
    // A runner carries both scripts; the one of the mode being played sets its flag.
    const auto* one = GetComponent<PersonnageOnePlayer>();
    const auto* racer = GetComponent<PersonnageMultiplayer>();
    return (one && one->Gagner) || (racer && racer->Gagner);
}

void RunnerEffects::Spawn(const sk::TemplateRef& what, glm::vec3 at) {
    if (what) world().Instantiate(what, at, glm::quat(1, 0, 0, 0));
}

void RunnerEffects::LateUpdate() {
    if (!Drawn()) return;
    const glm::vec3 at = transform().position();
    if (const auto* mover = GetComponent<sk::CharacterController>()) {
        if (!mover->isGrounded()) {
            airTime_ += time().deltaTime;
        } else {
            // With the default 0.35, a 0.5 s jump raises dust and a 0.2 s hop does not. The reset
            // below keeps short hops from adding up.
            if (airTime_ >= minAirTime) Spawn(landingDust, at);
            airTime_ = 0.0f;
        }
    }
    const bool won = Won();
    // Comparing with won_ gives one burst per win, not one every frame.
    if (won && !won_) Spawn(confetti, at + glm::vec3(0.0f, 2.5f, 0.0f));
    won_ = won;
}

void RunnerEffects::OnTriggerEnter(sk::Collider& other) {
    if (!other.gameObject().CompareTag("Ocean") || !Drawn()) return;
    if (!bonus_) bonus_.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    Spawn(bonus_ && bonus_->LacLave ? embers : splash, transform().position());
}

}  // namespace skarvel
