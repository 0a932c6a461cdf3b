/*
 * Runs a platform through a cycle of countdown, drop and return. The two contact callbacks both go
 * through StartCountdown, which sets `toucher`; Update then counts down, and at the end swaps
 * `toucher` for `chauffer` and `plonger` and starts ResetSequence. That coroutine clears the flags
 * after its wait, and Update climbs back on its own because the position is below
 * `positionDepart`.
 */
#include "hazards/PoileGeante.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

namespace {
constexpr float kStep = 0.5f;        // units per frame, down and back up
constexpr float kStayDown = 1.5f;
}  // namespace

void PoileGeante::Start() {
    if (TxtCompteur) TxtCompteur->SetText("");
    positionDepart = transform().position().y;
    sauvTemps = Temps;
    if (!soundManager) soundManager.Reset(world().FindObjectOfType<GestionneurMusique>(true));
}

void PoileGeante::OnCollisionEnter(sk::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) StartCountdown();
}

void PoileGeante::OnTriggerEnter(sk::Collider& other) {
    if (pont && other.gameObject().CompareTag("Player")) StartCountdown();
}

void PoileGeante::StartCountdown() {
    // `chauffer` stays set from the drop until the reset, so touching the platform while it is
    // down can't start a second countdown.
    if (toucher || chauffer) return;
    toucher = true;
    if (anim) anim->SetTrigger("Toucher");
}

void PoileGeante::Update() {
    if (toucher) {
        sauvTemps -= time().deltaTime;
        if (TxtCompteur) TxtCompteur->SetText(std::to_string(static_cast<int>(std::floor(sauvTemps))));
        // The drop comes below 1, not at 0: with Temps at 3 it starts just over 2 s after the
        // touch, and the text reads 2, 1, then 0.
        if (sauvTemps < 1.0f) {
            chauffer = true;
            toucher = false;
            plonger = true;
            if (soundManager) soundManager->PlayEffectDescedant();
            StartCoroutine(ResetSequence());
        }
    }
    if (plonger) {
        // Runs in each Update until ResetSequence clears `plonger`, so the depth follows the frame
        // rate: at 60 frames per second, 1.5 s gives about 45 units.
        transform().Translate(glm::vec3(0.0f, -kStep, 0.0f), sk::Space::World);
    } else if (!chauffer && transform().position().y < positionDepart) {
        transform().Translate(glm::vec3(0.0f, kStep, 0.0f), sk::Space::World);
    }
}

sk::Sequence PoileGeante::ResetSequence() {
    co_await sk::WaitForSeconds{kStayDown};
    plonger = false;
    chauffer = false;
    toucher = false;
    sauvTemps = Temps;
    if (anim) anim->SetTrigger("Reset");
    if (TxtCompteur) TxtCompteur->SetText("");
}

}  // namespace skarvel
