/*
 * Runs the animal's cycle of waking, attacking, resting, dying and coming back. Outside calls
 * drive the states, while Update applies the fall and turns the body toward `focus` during an
 * attack. Falling off the world, drowning and AnimalDead set `crash` before StartDeath, so Update
 * stops and these causes cannot start a second sequence; an emptied life bar goes to StartDeath
 * without it. DeathSequence counts the death, waits, then moves the animal to its spot or destroys
 * it. The timed flags `Toucher` and `isJump` are cleared by their own coroutines.
 */
#include "hazards/Animal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GestionGame.h"
#include "items/GestionneurBonus.h"
#include "progression/GestionneurJobs.h"

namespace skarvel {

namespace {
constexpr float kFallLimit = -250.0f;
constexpr float kHitCooldown = 2.0f;
constexpr float kRespawnDelay = 2.0f;
constexpr float kJumpLength = 1.5f;
// Compared with `vie`, where 1.0 is a full bar, so the warning starts at 30% life.
constexpr float kWarningLife = 0.3f;
}  // namespace

Animal::Animal() {
    // These strings are the names the methods are called by, so they must stay the same even if a
    // method is renamed.
    OfferCall("ReveilLion", &Animal::ReveilLion);
    OfferCall("LanceAttaqueLion", &Animal::LanceAttaqueLion);
    OfferCall("CoucheLion", &Animal::CoucheLion);
    OfferCall("BalanceEffet", &Animal::BalanceEffet);
    OfferCall("AnimalDead", &Animal::AnimalDead);
    OfferCall("MiseAjourLife", &Animal::MiseAjourLife);
    OfferCall("Jump", &Animal::Jump);
}

void Animal::Start() {
    gravity = glm::vec3(0.0f);
    Show(GoAlertJaune, false);
    Show(GoAlertRouge, false);
    // Each device drives its own copy of the animal; its pose is never streamed.
    if (!anim) anim.Reset(GetComponent<sk::Animator>());
    if (!ch) ch.Reset(GetComponent<sk::CharacterController>());
    if (anim) anim->applyRootMotion = true;
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionneurBonus>(true));
}

void Animal::Update() {
    if (crash) return;
    if (ch && !ch->isGrounded()) gravity.y += Gravite * time().deltaTime;
    if (transform().position().y < kFallLimit) {
        // Set before StartDeath so that the next Update returns at the top. The rest of this frame
        // still runs, which is why the turn below tests `crash` again.
        crash = true;
        StartDeath();
    }
    if (isAttaque && !crash) {
        if (sk::GameObject* target = focus.get()) {
            // Face the target on the ground plane so the body stays upright on slopes.
            glm::vec3 to = target->transform.position() - transform().position();
            to.y = 0.0f;
            // The squared length is tested, so a target within about 1 mm on the ground plane is
            // skipped: it gives no usable direction.
            if (glm::dot(to, to) > 1e-6f) transform().SetForward(to);
        }
    }
    if (ch)
        ch->Move(gravity);
    else
        transform().Translate(gravity, sk::Space::World);
}

// Water reaching any of the zones is not enough: a lion lying near a lake would drown from afar.
// It must reach the animal's body.
bool Animal::WaterReachesBody(sk::Collider& water) const {
    const sk::CharacterController* body = ch.get();
    sk::PhysicsWorld* physics = body ? body->physicsWorld() : nullptr;
    // Without a controller in a physics world there is no body to measure, so the contact counts
    // as reaching it.
    if (!physics) return true;
    // The sphere takes the larger of half height and radius: height 2 and radius 0.5 give 1,
    // height 0.6 and radius 0.5 give 0.5.
    const float reach = std::max(body->WorldHeight() * 0.5f, body->WorldRadius());
    sk::QueryFilter all;
    // The water may itself be a trigger volume, so the query must include triggers to find it.
    all.triggers = sk::QueryTriggers::Collide;
    for (sk::Collider* c : physics->OverlapSphere(body->WorldCenter(), reach, all))
        if (c == &water) return true;
    return false;
}

void Animal::OnTriggerEnter(sk::Collider& other) {
    if (!crash && other.gameObject().CompareTag("Ocean") && WaterReachesBody(other)) {
        crash = true;
        StartDeath();
    }
}

void Animal::ReveilLion() {
    Trigger("Reveil");
    Show(GoAlertJaune, true);
}

void Animal::AttaqueLion(sk::Transform* cible) {
    // The first target is kept: later calls change nothing until CoucheLion or the end of a death
    // clears `isAttaque`. A null target still starts the attack, but Update then has nobody to
    // face.
    if (isAttaque) return;
    focus.Reset(cible ? &cible->gameObject() : nullptr);
    isAttaque = true;
    crash = false;
    Show(GoAlertJaune, false);
    Show(GoAlertRouge, true);
    Trigger("Attaque");
}

void Animal::LanceAttaqueLion() { Trigger("Tentative"); }

void Animal::CoucheLion() {
    if (!isAttaque) return;
    isAttaque = false;
    Trigger("Coucher");
    focus.Reset();
    crash = false;
    // Rest does not heal: the bar is redrawn with the life that is left.
    SetBar(vie);
    Show(GoAlertJaune, false);
    Show(GoAlertRouge, false);
}

void Animal::BalanceEffet() {
    if (effetToucher) world().Instantiate(effetToucher, EffectPoint());
}

void Animal::AnimalDead() {
    if (crash) return;
    crash = true;
    StartDeath();
}

void Animal::MiseAjourLife() {
    // Contacts during the 2 s after a counted hit are dropped, so one long touch does not drain
    // the bar. With `degat` at 0.25, life goes 0.75, 0.5, 0.25 (warning on), and the fourth
    // counted hit starts the death.
    if (Toucher) return;
    Toucher = true;
    StartCoroutine(HitCooldown());
    vie -= degat;
    SetBar(vie);
    // A life-bar death leaves `crash` clear: the animal keeps falling and facing its target.
    if (vie <= 0.0f) StartDeath();
    if (vie <= kWarningLife && animLifeBar) animLifeBar->SetEnabled(true);
}

void Animal::Jump() {
    if (isJump) return;
    isJump = true;
    Trigger("Jump");
    StartCoroutine(JumpEnd());
}

sk::Sequence Animal::HitCooldown() {
    co_await sk::WaitForSeconds{kHitCooldown};
    Toucher = false;
}

sk::Sequence Animal::JumpEnd() {
    co_await sk::WaitForSeconds{kJumpLength};
    isJump = false;
}

void Animal::StartDeath() { StartCoroutine(DeathSequence()); }

sk::Sequence Animal::DeathSequence() {
    // Counted before the wait, so the job point does not depend on the respawn.
    CountDeath();
    Trigger("Mort");
    if (effectDead) world().Instantiate(effectDead, EffectPoint());
    co_await sk::WaitForSeconds{kRespawnDelay};
    if (position.exists()) {
        transform().SetPosition(position.Position());
        transform().SetRotation(position.Rotation());
    } else {
        world().Destroy(&gameObject());
    }
    focus.Reset();
    isAttaque = false;
    crash = false;
    // A new life starts with a full bar and the warning animation off, undoing what MiseAjourLife
    // left.
    vie = 1.0f;
    SetBar(1.0f);
    if (animLifeBar) animLifeBar->SetEnabled(false);
}

void Animal::Trigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void Animal::Show(const sk::Ref<sk::GameObject>& marker, bool on) {
    if (sk::GameObject* m = marker.get()) m->SetActive(on);
}

void Animal::SetBar(float fill) {
    if (lifeBar) lifeBar->SetFillAmount(fill);
}

// The deed counts through the floor's bonus manager's game state, or the surviving one.
void Animal::CountDeath() {
    // Start may have found no manager, so the search is repeated at the time of death.
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionneurBonus>(true));
    GestionGame* game = gestion ? gestion->gestionneur.get() : nullptr;
    if (!game) game = GestionGame::Instance(world());
    if (game)
        if (GestionneurJobs* jobs = game->jobs.get()) jobs->Jb_animal += 1;
}

glm::vec3 Animal::EffectPoint() const {
    if (sk::GameObject* p = positionEffet.get()) return p->transform.position();
    return transform().position();
}

}  // namespace skarvel
