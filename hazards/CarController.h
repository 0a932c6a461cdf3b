#pragma once
// One traffic car: drives straight ahead along its own forward axis, leaves at the course's limits
// or in water, and crashes into another car near the middle of the course (further out it simply
// vanishes). For its first 5 s it ignores limits, water and other cars, so a car spawned inside a
// limit volume is not lost at once.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace skarvel {

class CarController : public sk::Component {
public:
    float Acceleration = 0.0f;        // forward speed, units per second (the spawner sets it)
    bool Ambulance = false;
    bool dontdestroy = true;          // spawn protection
    sk::TemplateRef CollisionEffect;

    CarController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnCollisionEnter(sk::Collision& collision) override;

    // Asks the stage to drop a reward above the car; further drops are blocked for `time` s.
    void BalanceRecompense(float time);
    void AutoDestroy();

    // Whether the car has crashed into another and is about to go.
    bool crashed() const { return crashed_; }

private:
    sk::Sequence SpawnProtection();
    bool LeavesAt(const sk::GameObject& other);
    bool crashed_ = false;
};

}  // namespace skarvel
