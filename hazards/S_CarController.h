#pragma once
// A wheeled car driven by motor torque on its four wheels; its wheel meshes turn with the
// back-right wheel's speed. It goes at the course's limits and when it runs into another car.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "hazards/WheelVolume.h"

namespace skarvel {

class S_CarController : public sk::Component {
public:
    sk::Ref<WheelVolume> BL_, BR_, FL_, FR_;           // driven wheels
    sk::Ref<sk::GameObject> FL, FR, BR, BL;            // wheel meshes
    float Torque = 0.0f;
    float Acceleration = 0.0f;

    void Update() override;
    void OnCollisionEnter(sk::Collision& collision) override;
};

}  // namespace skarvel
