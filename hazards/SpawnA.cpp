/*
 * Releases cars on a repeating timer. Start picks the period from the category, and each tick
 * draws a point and a car template, giving up if the point repeats the last one used.
 */
#include "hazards/SpawnA.h"

#include "engine/core/World.h"
#include "hazards/CarController.h"

namespace skarvel {

SpawnA::SpawnA() { OfferCall("SpwanCarGrp1", &SpawnA::SpwanCarGrp1); }

void SpawnA::Start() {
    if (Categories == "un" || Categories == "deux") {
        InvokeRepeating("SpwanCarGrp1", 0.0f, temps);
    } else if (Categories == "trois" || Categories == "quatre") {
        // The field itself is changed, so `temps` must be above 1 in these categories for the
        // period to stay positive.
        temps -= 1.0f;
        InvokeRepeating("SpwanCarGrp1", 0.0f, temps);
    }
}

void SpawnA::SpwanCarGrp1() {
    ++ticks_;
    if (spwan1a.empty() || Cars1.empty()) return;
    ind = random().Range(0, static_cast<int>(spwan1a.size()));
    indcar = random().Range(0, static_cast<int>(Cars1.size()));
    // `AncienIndex` starts at 0, so the first car comes from a point other than 0, and a
    // single-point list releases nothing.
    if (ind == AncienIndex) return;
    sk::GameObject* point = spwan1a[static_cast<size_t>(ind)].get();
    if (!point) return;
    sk::GameObject* car = world().Instantiate(Cars1[static_cast<size_t>(indcar)], point->transform.position(),
                                              point->transform.rotation());
    if (!car) return;
    if (auto* driver = car->GetComponent<CarController>()) driver->Acceleration = vitesse;
    AncienIndex = ind;
}

}  // namespace skarvel
