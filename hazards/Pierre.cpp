#include "hazards/Pierre.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "hazards/CarClaxon.h"
#include "hazards/CarController.h"
#include "progression/GestionneurJobs.h"
#include "services/GestionneurMusique.h"
#include "services/VibrationSystem.h"
#include "multiplayer/PersonnageMultiplayer.h"

namespace skarvel {

namespace {
constexpr float kRise = 1.5f;
constexpr float kCarScale = 2.5f;

// The jobs counters, through the thrower's game state or the one surviving the scene loads.
GestionneurJobs* Jobs(const sk::Ref<GestionGame>& g, sk::World& world) {
    GestionGame* game = g ? g.get() : world.FindObjectOfType<GestionGame>(true);
    return game ? game->jobs.get() : nullptr;
}

// The race's life count of the racer hit, when the race exists in this build.
template <class P>
bool RacerOutOfLives(P* racer) {
    if constexpr (requires { racer->gestionneur.get()->vie; }) {
        auto* race = racer->gestionneur.get();
        return race && race->vie == 0;
    }
    return false;
}
}  // namespace

void Pierre::FixedUpdate() {
    sk::GameObject* target = cible.get();
    if (!target) return;   // a lost target: the stone flies on under physics alone
    // The limit is 1, not 0: a budget of 6 lasts about 5 s. The thrower must set it to at least 1,
    // or the stone goes on its first step with a target.
    if (timerAvantDestruct < 1.0f) world().Destroy(&gameObject());
    timerAvantDestruct -= time().deltaTime;
    if (lookCible) {
        transform().LookAt(target->transform.position());
        // An impulse scaled by the step time adds up to a steady push of strength `vit`, whatever
        // the physics rate.
        if (rb) rb->AddForce(transform().forward() * vit * time().deltaTime, sk::ForceMode::Impulse);
        return;
    }
    if (!lancer) Launch(*target);
}

void Pierre::Launch(sk::GameObject& target) {
    transform().LookAt(glm::vec3(0.0f, 1.0f, 0.0f));
    const float d = glm::distance(transform().position(), target.transform.position()) / 10.0f;
    // Both launches go up and along the world's +z, whatever way the stone now faces: the homing
    // phase turns it to its target afterwards.
    const glm::vec3 worldForward(0.0f, 0.0f, 1.0f);
    if (target.CompareTag("Car")) {
        if (rb) rb->AddForce(glm::vec3(0.0f, 5.0f, 0.0f) + worldForward * d, sk::ForceMode::Impulse);
        vit = vitesseCar;
        // The stone goes with the car whatever destroys it.
        if (auto* horn = target.GetComponent<CarClaxon>()) {
            horn->cibler = true;
            horn->pierre.Reset(&gameObject());
        }
        transform().localScale *= kCarScale;
    } else {
        if (rb) rb->AddForce(glm::vec3(0.0f, 8.0f, 0.0f) + worldForward * d, sk::ForceMode::Impulse);
        vit = vitessePlayer;
    }
    lancer = true;
    const bool none = !bleu && !rouge && !vert;
    if (sk::GameObject* e = effectBleu.get(); e && (bleu || none)) e->SetActive(true);
    if (sk::GameObject* e = effectRouge.get(); e && (rouge || none)) e->SetActive(true);
    if (sk::GameObject* e = effectVert.get(); e && (vert || none)) e->SetActive(true);
    StartCoroutine(ArmAfterRise());
}

sk::Sequence Pierre::ArmAfterRise() {
    co_await sk::WaitForSeconds{kRise};
    // Homing and hits start together, so contacts during the rise have no effect.
    lookCible = true;
    canTouch = true;
}

void Pierre::OnCollisionEnter(sk::Collision& collision) {
    // `toucher` lets one stone score a single hit, even if it meets several objects before it is
    // gone.
    if (toucher || !canTouch || !collision.gameObject) return;
    sk::GameObject& other = *collision.gameObject;
    if (&other == lanceur.get()) return;   // rising out of the thrower's hand
    if (other.CompareTag("Player"))
        HitPlayer(other);
    else if (other.CompareTag("Car"))
        HitCar(other);
}

void Pierre::HitPlayer(sk::GameObject& player) {
    // The point is given only if the racer's count already reads 0 here; this method takes no life
    // itself.
    if (auto* racer = player.GetComponent<PersonnageMultiplayer>(); racer && RacerOutOfLives(racer))
        if (GestionneurJobs* jobs = Jobs(gestion, world())) jobs->Jb_players += 1;
    toucher = true;
    if (autoExploseEffect) world().Instantiate(autoExploseEffect, transform().position());
    if (sk::GameObject* arrow = flecheCibleGO.get()) world().Destroy(arrow);
    world().Destroy(&gameObject());
}

void Pierre::HitCar(sk::GameObject& car) {
    DefaultVibration(world());
    toucher = true;
    if (auto* music = world().FindObjectOfType<GestionneurMusique>(true)) music->PlaySonCarCrash();
    if (auto* driver = car.GetComponent<CarController>(); driver && driver->Ambulance) {
        if (GestionneurJobs* jobs = Jobs(gestion, world())) jobs->Jb_ambulance += 1;
        // A block of 0 s, unlike the 15 s after a crash between cars, so this drop does not hold
        // back the next one.
        driver->BalanceRecompense(0.0f);
    }
    if (CarColisionImpact) world().Instantiate(CarColisionImpact, car.transform.position());
    if (autoExploseEffect) world().Instantiate(autoExploseEffect, transform().position());
    // Comes after the effects, which still need the car's position. It also sets off the horn's
    // OnDestroy, which removes the stone tied to that car.
    world().Destroy(&car);
    world().Destroy(&gameObject());
}

}  // namespace skarvel
