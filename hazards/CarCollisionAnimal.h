#pragma once
// Sits on a traffic car: an animal whose touch volume meets the car's trigger volume is run over.
// Only the touch volume counts, so a car passing through an animal's wider zones leaves it alone.

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace skarvel {

class CarCollisionAnimal : public sk::Component {
public:
    void OnTriggerEnter(sk::Collider& other) override;
};

}  // namespace skarvel
