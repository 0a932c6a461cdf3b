/*
 * Spawns course traffic on a timer and spaces out the ambulances. In single player Start schedules
 * CarsSpawn, which starts the repeating SpwanCarGrp1 tick; each tick either releases one car or
 * gives up until the next. Releasing an ambulance starts AmbulanceSequence, whose
 * `StopSpawnAmbulance` flag is read by later ticks.
 */
#include "hazards/_SpwanA.h"

#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "hazards/Ambulance.h"
#include "hazards/CarController.h"
#include "hazards/ColliderEnnemy.h"
#include "hazards/TemplateTraits.h"
#include "stage/GestionCamera.h"

namespace skarvel {

namespace {
constexpr float kFirstSpawnDelay = 2.0f;
}

_SpwanA::_SpwanA() {
    OfferCall("CarsSpawn", &_SpwanA::CarsSpawn);
    OfferCall("SpwanCarGrp1", &_SpwanA::SpwanCarGrp1);
}

void _SpwanA::Awake() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>(true));
    if (!gestionDivers) gestionDivers.Reset(world().FindObjectOfType<GestionCamera>(true));
    // Read once, before Start needs it; with no GestionGame found, the course counts as single
    // player.
    multijoueur = gestion && gestion->Multijoueur;
}

void _SpwanA::Start() {
    if (!multijoueur) Invoke("CarsSpawn", kFirstSpawnDelay);
}

void _SpwanA::CarsSpawn() { InvokeRepeating("SpwanCarGrp1", 0.0f, temps); }

void _SpwanA::SpwanCarGrp1() {
    if (spwan1a.empty() || Cars1.empty()) return;
    ind = random().Range(0, static_cast<int>(spwan1a.size()));
    indcar = random().Range(0, static_cast<int>(Cars1.size()));
    const sk::TemplateRef& tpl = Cars1[static_cast<size_t>(indcar)];
    // The template is checked before Instantiate, so a blocked ambulance is never created. The
    // tick is then lost, with no other car drawn in its place.
    if (StopSpawnAmbulance && TemplateDeclares(world(), tpl, "Ambulance")) return;
    if (ind == AncienIndex) return;
    sk::GameObject* point = spwan1a[static_cast<size_t>(ind)].get();
    if (!point) return;
    sk::GameObject* car = world().Instantiate(tpl, point->transform.position(), point->transform.rotation());
    if (!car) return;
    if (auto* driver = car->GetComponent<CarController>()) driver->Acceleration = vitesse;
    // Set only after a car exists, so a failed attempt leaves the previous point as the one to
    // avoid.
    AncienIndex = ind;
    if (auto* target = car->GetComponent<ColliderEnnemy>()) target->gestion = gestion;
    if (car->GetComponent<Ambulance>()) StartCoroutine(AmbulanceSequence(car));
}

// With a 2 s period and a 10 s gap, an ambulance released at 4 s makes the ticks at 6, 8, 10 and
// 12 s refuse another. `car` is used only before the wait, since it may be destroyed during it.
sk::Sequence _SpwanA::AmbulanceSequence(sk::GameObject* car) {
    StopSpawnAmbulance = true;
    if (auto* siren = car->GetComponent<Ambulance>()) {
        if (GestionCamera* stage = gestionDivers.get()) {
            siren->signalisation = stage->signalisation;
            if (sk::GameObject* sign = stage->signalisation.get()) sign->SetActive(true);
        }
    }
    co_await sk::WaitForSeconds{tempsSpawnAmbulance};
    StopSpawnAmbulance = false;
}

}  // namespace skarvel
