/*
 * Passes a car's contact with an animal on to AnimalDead, which ignores it while the animal's
 * `crash` flag is set.
 */
#include "hazards/CarCollisionAnimal.h"

#include "engine/core/GameObject.h"
#include "hazards/Animal.h"

namespace skarvel {

void CarCollisionAnimal::OnTriggerEnter(sk::Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    Animal* animal = other.gameObject().GetComponent<Animal>();
    if (animal && animal->colliderToucher.get() == &other) animal->AnimalDead();
}

}  // namespace skarvel
